#pragma once
// "单据审核确认": the audit of a sale waiting for audit. It shows the sale,
// lets the auditor confirm the paid amount, the settlement mode and the
// note, and "审核通过(F5)" posts it (AuditPendingSale). A refusal or failure
// of the posting changes nothing; the dialog says so and stays open.
#include "core/money.h"
#include "platform/forms.h"
#include "sales/engine/spxs_posting.h"

#include "sales/engine/namespace.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace sales {

// What the dialog shows of the waiting sale.
struct PendingSaleAuditRequest {
    QString docNo;      // gl_djh
    QString originalNo; // gl_djh2
    QString date;
    QString customerName;
    QString warehouseName;
    QString handlerName;
    QString operatorName;
    Money due;
    Money paid;
    int settleMode = SaleSettleByPaid;
    QString note;
};

class TF_Spxs_Check : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxs_Check(QWidget* parent = nullptr);
    QLabel* lDjh;
    QLabel* lRq;
    QLabel* lKh;
    QLabel* lCk;
    QLabel* lUser;
    QLabel* lCzy;
    QLabel* lYsje;
    QLabel* lSn2;
    CurrencyEdit* tsfje;
    QComboBox* comJsfs;
    QTextEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // "审核通过": posts the sale with the dialog's values; closes when it was posted.
    void saveCheckedValueTab2();

    PendingSaleAuditRequest request; // set by the opener
    bool audited = false;

protected:
    void FormActivate() override;
};

extern QPointer<TF_Spxs_Check> F_Spxs_Check;

// Shows the dialog on the waiting sale; true when it was audited.
bool AuditPendingSaleInDialog(const PendingSaleAuditRequest& request);

} // namespace sales
