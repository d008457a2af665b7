#include "purchasing/wlzwghs_dele.h"

#include "core/posting.h"
#include "purchasing/engine/wlzwghs_dele_posting.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_WlzwGhs_Dele> F_WlzwGhs_Dele;

TF_WlzwGhs_Dele::TF_WlzwGhs_Dele(QWidget* parent)
    : TDeletionReasonDialog(QStringLiteral("F_WlzwGhs_Dele"), QStringLiteral("供货商名称："), QStringLiteral("应付金额："),
                            QStringLiteral("实付金额："), parent)
{
}

bool TF_WlzwGhs_Dele::run(const SupplierDocumentToDelete& doc)
{
    const bool receipt = doc.docNo.startsWith(QLatin1String("CJ"));
    const QString no = doc.docNo;
    return runDeletion({doc.docNo, doc.supplierName, doc.payable, doc.paid,
                        receipt ? QStringLiteral("即将删除采购进货单：") : QStringLiteral("即将删除采购退货单："),
                        receipt ? QStringLiteral("(说明：删除该单后，库存将减少，原进货操作将撤销！)")
                                : QStringLiteral("(说明：删除该单后库存将增加，原退货操作将撤销！)"),
                        [no](const QString& reason) { return DeleteSupplierDocument(PostingContext::Current(), no, reason); }});
}

} // namespace purchasing
