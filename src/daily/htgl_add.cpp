#include "daily/htgl_add.h"

namespace daily {

bool AddContractFor(QWidget*, ContractSide, const QString&) { return false; }
bool ModifyContractOf(QWidget*, ContractSide, const QString&) { return false; }
void OpenContractFile(ContractSide, const QString&) {}

} // namespace daily
