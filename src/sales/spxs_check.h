#pragma once
// "单据审核确认": the audit of a sale waiting for audit. It shows the sale,
// lets the auditor confirm the paid amount, the settlement mode and the
// note, and "审核通过(F5)" posts it (AuditPendingSale). A refusal or failure
// of the posting changes nothing; the dialog says so and stays open.
#include "platform/pendingaudit.h"
#include "sales/engine/spxs_posting.h"

#include "sales/engine/namespace.h"

namespace sales {

// What the dialog shows of the waiting sale.
using PendingSaleAuditRequest = PendingAuditRequest;

class TF_Spxs_Check : public PendingAuditDialog {
    Q_OBJECT
public:
    explicit TF_Spxs_Check(QWidget* parent = nullptr);
    QLabel* const lKh = lPartner;
    QLabel* const lYsje = lDue;
};

extern QPointer<TF_Spxs_Check> F_Spxs_Check;

// Shows the dialog on the waiting sale; true when it was audited.
bool AuditPendingSaleInDialog(const PendingSaleAuditRequest& request);

} // namespace sales
