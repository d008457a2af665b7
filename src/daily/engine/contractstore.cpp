#include "daily/engine/contractstore.h"

namespace daily {

QList<ContractRow> PartnerContracts(ContractSide, const QString&) { return {}; }
std::optional<ContractRow> ReadContract(ContractSide, const QString&) { return std::nullopt; }
Outcome<QString> AddContract(const PostingContext&, ContractSide, const QString&, const ContractInput&)
{
    return Outcome<QString>::Refused(QStringLiteral("合同文件复制失败，不能保存！"));
}
Outcome<> ModifyContract(const PostingContext&, ContractSide, const QString&, const ContractInput&)
{
    return Outcome<>::Refused(QStringLiteral("合同文件复制失败，不能保存！"));
}
Outcome<> DeleteContract(const PostingContext&, ContractSide, const QString&) { return Outcome<>::Ok(); }
QString ContractFile(ContractSide, const QString&) { return {}; }

} // namespace daily
