/*
 * Answers both posting and auditing of a sale with a refusal carrying a fixed message.
 */
#include "sales/spxs_posting.h"

Outcome<SalePostingResult> PostSale(const Sale&)
{
    return Outcome<SalePostingResult>::Refused(QStringLiteral("销售单的保存尚未完成"));
}

Outcome<SalePostingResult> AuditPendingSale(const SaleAudit&)
{
    return Outcome<SalePostingResult>::Refused(QStringLiteral("销售单的审核尚未完成"));
}
