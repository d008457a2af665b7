#pragma once
// The dialogs of the receipts waiting for audit: how to save a receipt, and
// the audit of a waiting receipt.
#include "platform/forms.h"
#include "platform/savemode.h"
#include "purchasing/engine/cgjh_posting.h"

#include <optional>

#include "purchasing/engine/namespace.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;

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

// What the audit dialog shows of a waiting receipt.
struct PendingAuditRequest {
    QString docNo;      // gl_djh
    QString originalNo; // gl_djh2
    QString date;
    QString supplierName;
    QString warehouseName;
    QString handlerName;
    QString operatorName;
    Money payable;
    Money paid;
    int settleMode = SettleByPaid;
    QString note;
};

// "单据审核确认": the values the auditor confirms for a waiting receipt;
// nothing when he cancelled. The opener performs the audit.
std::optional<PendingAudit> AskPendingAudit(const PendingAuditRequest& request, QWidget* parent = nullptr);

class TF_Cgjh_Check : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Check(QWidget* parent = nullptr);
    QLabel* lDjh;
    QLabel* lRq;
    QLabel* lUser;
    QLabel* lYfje;
    QLabel* lGhs;
    QLabel* lCk;
    QLabel* lCzy;
    QLabel* lSn2;
    CurrencyEdit* tsfje;
    QComboBox* comJsfs;
    QTextEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    void saveCheckedValueTab2();

    PendingAuditRequest request;        // set by the opener
    std::optional<PendingAudit> result; // set by "审核通过"

protected:
    void FormActivate() override;
};

extern QPointer<TF_Cgjh_Save> F_Cgjh_Save;
extern QPointer<TF_Cgjh_Check> F_Cgjh_Check;

} // namespace purchasing
