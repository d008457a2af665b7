#include "sales/wlzwkh_dele.h"

#include "core/posting.h"
#include "sales/engine/wlzwkh_dele_posting.h"

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Wlzwkh_Dele> F_Wlzwkh_Dele;

TF_Wlzwkh_Dele::TF_Wlzwkh_Dele(QWidget* parent)
    : TDeletionReasonDialog(QStringLiteral("F_Wlzwkh_Dele"), QStringLiteral("客户名称："), QStringLiteral("应收金额："),
                            QStringLiteral("实收金额："), parent)
{
}

bool TF_Wlzwkh_Dele::run(const CustomerDocumentToDelete& doc)
{
    const bool sale = doc.docNo.startsWith(QLatin1String("XS"));
    const QString no = doc.docNo;
    return runDeletion({doc.docNo, doc.customerName, doc.due, doc.received,
                        sale ? QStringLiteral("即将删除零售销售单：") : QStringLiteral("即将删除销售退货单："),
                        sale ? QStringLiteral("(说明：删除该单后，库存将增加，原销售业务将撤销！)")
                             : QStringLiteral("(说明：删除该单后库存将减少，原退货业务将撤销！)"),
                        [no](const QString& reason) { return DeleteCustomerDocument(PostingContext::Current(), no, reason); }});
}

} // namespace sales
