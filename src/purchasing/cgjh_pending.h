#pragma once
// The dialogs of the receipts waiting for audit: how to save a receipt, and
// the audit of a waiting receipt.
#include "platform/forms.h"
#include "platform/pendingaudit.h"
#include "platform/savemode.h"
#include "purchasing/engine/cgjh_posting.h"

#include <optional>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// How the user chose to save a receipt.
using ReceiptSaveMode = SaveMode;

// "保存提示": how to save; the mode confirmed, nothing when the user cancelled
// (also when he did not confirm the question that follows his choice).
std::optional<ReceiptSaveMode> AskReceiptSaveMode(QWidget* parent = nullptr);

class TF_Cgjh_Save : public SaveModeDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Save(QWidget* parent = nullptr);
};

// "单据审核确认" of a waiting receipt: "审核通过" posts it
// (AuditPendingPurchaseReceipt); the values posted, nothing when the auditor
// cancelled.
std::optional<PendingAudit> AskPendingAudit(const PendingAuditRequest& request, QWidget* parent = nullptr);

class TF_Cgjh_Check : public PendingAuditDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Check(QWidget* parent = nullptr);
    QLabel* const lGhs = lPartner;
    QLabel* const lYfje = lDue;
};

extern QPointer<TF_Cgjh_Save> F_Cgjh_Save;
extern QPointer<TF_Cgjh_Check> F_Cgjh_Check;

} // namespace purchasing
