#pragma once
// The conversion of lent goods into a sale "新增借货转销售" (title
// "借货转销售"): one lent line of the register sold for its whole outstanding
// quantity at the price entered, the received amount settled by what is paid
// or with the rest owed, into the account chosen. The sale's "XS" number is
// reserved for this copy while the window is open.
#include "core/money.h"
#include "daily/khjhgl_hh.h"
#include "platform/forms.h"

#include "daily/engine/namespace.h"

class AccountPanel;
class DataGrid;
class QDateEdit;

namespace daily {

class TF_Khjhgl_Xs : public TForm {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Xs(QWidget* parent = nullptr);

    QLabel* gldjh;
    QDateEdit* tdate;
    QComboBox* comUser;
    QLineEdit* tnote;
    CurrencyEdit* tdj;
    CurrencyEdit* tyfje;
    CurrencyEdit* tsfje;
    QComboBox* comJsfs;
    AccountPanel* RzPanel_Yhzh;
    QComboBox* comYhzh;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    DataGrid* cxGrid1View;
    LentLineBox* line;

    LentLineRequest request;
    bool posted = false;

    // The question, then the posting; the window closes once posted.
    void btnOKClick();
    // A new price: the due and the received amount are quantity × price.
    void priceChanged();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QString docNo_;
};

extern QPointer<TF_Khjhgl_Xs> F_Khjhgl_Xs;

// Shows the conversion window for the lent line: true when it was posted.
bool ConvertLentGoods(const LentLineRequest& request);

} // namespace daily
