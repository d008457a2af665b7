#pragma once
// Cash and bank accounts with their balances: the list TF_Yhzh
// ("现金银行期初建账") and the dialogs TF_Yhzh_Add ("增加银行账户"),
// TF_Yhzh_Modi ("修改银行账户") and TF_Yhzh_Qcjz ("期初金额"). Openers show
// the list with OpenAccountList and refill their own account combos afterwards;
// the list opens its dialogs with the account they concern:
//
//     if (auto saved = Kept(F_Yhzh_Modi)->run(code)) ...
#include "masterdata/engine/yhzh_rules.h"
#include "platform/forms.h"

#include "masterdata/engine/namespace.h"

class CurrencyEdit;
class DataGrid;
class QLabel;

namespace masterdata {

void OpenAccountList(QWidget* parent = nullptr);

class TF_Yhzh : public TForm {
    Q_OBJECT
public:
    explicit TF_Yhzh(QWidget* parent = nullptr);

    DataGrid* cxGrid;
    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnExit;
    QPushButton* btnQcje; // "期初金额"

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnQcjeClick();

protected:
    void FormActivate() override;
    void FormClose() override;
};

// The add and modify dialogs.
class AccountDialog : public TForm {
    Q_OBJECT
public:
    QLineEdit* ttype;
    QLineEdit* tname;
    CurrencyEdit* tje;
    QLineEdit* tnote;
    QPushButton* btnSave;
    QPushButton* btnExit;

    // Shows the dialog modally for the account (modify; add ignores it): the
    // code of the account saved, nothing when it was left without saving.
    std::optional<QString> run(const QString& accountCode = QString());
    void btnSaveClick();

protected:
    AccountDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent);
    void FormActivate() override;

private:
    bool modify_;
    QString accountCode_;
    std::optional<QString> saved_;
};

class TF_Yhzh_Add : public AccountDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Add(QWidget* parent = nullptr);
};

class TF_Yhzh_Modi : public AccountDialog {
    Q_OBJECT
public:
    explicit TF_Yhzh_Modi(QWidget* parent = nullptr);
};

class TF_Yhzh_Qcjz : public TForm {
    Q_OBJECT
public:
    explicit TF_Yhzh_Qcjz(QWidget* parent = nullptr);

    QLabel* lblName;
    CurrencyEdit* tje;
    QPushButton* btnOK;
    QPushButton* btnExit;
    // Shows the dialog modally for the account: the opening amount set,
    // nothing when it was left without setting one.
    std::optional<Money> run(const QString& accountCode);
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    QString accountCode_;
    std::optional<Money> set_;
};

extern QPointer<TF_Yhzh> F_Yhzh;
extern QPointer<TF_Yhzh_Add> F_Yhzh_Add;
extern QPointer<TF_Yhzh_Modi> F_Yhzh_Modi;
extern QPointer<TF_Yhzh_Qcjz> F_Yhzh_Qcjz;

} // namespace masterdata
