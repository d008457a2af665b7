/*
 * Sets up the audit dialog for a waiting sale by describing it to the generic PendingAuditDialog,
 * which does the work.
 */
#include "sales/spxs_check.h"

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Spxs_Check> F_Spxs_Check;

namespace {

// Captions, object names and row layout differ per document kind; post carries the action, here
// AuditPendingSale.
PendingAuditDialog::Spec SaleCheckSpec()
{
    using I = PendingAuditDialog::Info;
    return {.instanceName = QStringLiteral("F_Spxs_Check"),
            .partnerCaption = QStringLiteral("客户名称："),
            .partnerName = QStringLiteral("lKh"),
            .dueCaption = QStringLiteral("应收金额："),
            .dueName = QStringLiteral("lYsje"),
            .paidCaption = QStringLiteral("实收金额："),
            .settleKind = QStringLiteral("xs"),
            .rows = {{I::DocNo, I::Date}, {I::Partner}, {I::Warehouse, I::Handler}, {I::Operator, I::Due}, {I::OriginalNo}},
            .noteSpan = 3,
            .size = {520, 320},
            .post = AuditPosting(AuditPendingSale)};
}

} // namespace

TF_Spxs_Check::TF_Spxs_Check(QWidget* parent) : PendingAuditDialog(SaleCheckSpec(), parent) {}

bool AuditPendingSaleInDialog(const PendingSaleAuditRequest& request)
{
    // An empty result means the dialog ended without an audit, which becomes false.
    return RunPendingAudit(Kept(F_Spxs_Check), request).has_value();
}

} // namespace sales
