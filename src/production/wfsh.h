#pragma once
// The outsourcing receipt "外发收货": finished products of an outsourced
// order coming back from its processor, received in one or more receipts
// until the ordered quantity is reached, with the fee paid now taken from a
// cash or bank account (wfsh_posting). The order is picked in
// TF_WfjgSele; the receipt has no lines of its own. Its number is reserved
// when the window opens (DocEntry) and is the one saved and printed.
#include "core/money.h"
#include "platform/forms.h"

#include <QPointer>
#include <memory>

#include "production/engine/namespace.h"

class AccountPanel;
class CurrencyEdit;
class DataGrid;
class DocEntry;
class Query;
class QComboBox;
class QDateEdit;
class Report;

namespace production {

class TF_Wfsh : public TForm {
    Q_OBJECT
public:
    explicit TF_Wfsh(QWidget* parent = nullptr);
    ~TF_Wfsh() override;

    QLabel* gldjh;
    QDateEdit* dateCg;
    QLabel *g_name, *gg_name, *dw_name, *ghs_name, *gj_name, *de_name, *wf_wcrq;
    QLabel *tsl, *tdj, *tzje;
    CurrencyEdit* shsl;
    QLabel* tyfje;
    CurrencyEdit* tsfje;
    QComboBox* comCk;
    QLabel *ldjh, *gl_djh2, *lyssl, *tshsl;
    QPushButton* btnAddOld;
    QPushButton* btnPrin;
    DataGrid* cxGridView;
    QComboBox* comUser;
    QLineEdit* tnote;
    QPushButton *btnOK, *btnCancel;
    AccountPanel* RzPanel_Yhzh;

    // Picks the order to receive (the picker's "外发收货").
    void btnAddOldClick();
    // Shows the order as the picker handed it back.
    void showOrder(const QString& orderNo);
    void btnPrinClick();
    bool btnOKClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void setOrderShown(bool shown);
    void loadReport(Report& r) const;
    std::unique_ptr<DocEntry> doc_;
    Query* Q_Wfjg;
    QString orderNo_, product_, processor_;
    Money fee_; // of the order picked, per unit
};

extern QPointer<TF_Wfsh> F_Wfsh;

} // namespace production
