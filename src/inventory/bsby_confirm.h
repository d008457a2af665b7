#pragma once
// The confirmation shown before a loss or overflow is posted ("报损确认" /
// "报溢确认"): every line with its price, quantity, the goods' total stock now
// and after the posting, and the document's amount. It changes no document
// or stock; "确定(F5)" answers yes:
//
//     if (ConfirmLossDocument({kind, docNo, warehouseName}, this) && AskYesNo(…)) post();
#include "inventory/engine/bsby_posting.h"
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QStackedWidget;

namespace inventory {

struct LossConfirmRequest {
    LossKind kind = LossKind::Loss;
    QString docNo;
    QString warehouseName;
};

// Shows the confirmation modally: true when confirmed with "确定(F5)".
bool ConfirmLossDocument(const LossConfirmRequest& request, QWidget* parent = nullptr);

class TF_Bsby_Confirm : public TForm {
    Q_OBJECT
public:
    explicit TF_Bsby_Confirm(QWidget* parent = nullptr);

    QStackedWidget* panels; // loss panel, overflow panel
    QLabel* ckname[2];
    QLabel* zje[2];
    DataGrid* cxGrid[2];
    QPushButton* btnSave;
    QPushButton* btnExit;

    // Shows the confirmation modally: true when confirmed with "确定(F5)".
    bool run(const LossConfirmRequest& request);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    LossConfirmRequest request_;
    bool confirmed_ = false;
};

extern QPointer<TF_Bsby_Confirm> F_Bsby_Confirm;

} // namespace inventory
