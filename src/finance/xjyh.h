#pragma once
// The cash and bank window TF_Xjyh ("财务报表管理--现金银行"): the accounts
// with their balances and, for the account chosen, its journal of a period,
// of every handler or of one. From it money goes out of an account
// (TF_Xjyh_Ck "出款"), comes into one (TF_Xjyh_Jk "进款") or moves from one
// to another (TF_Xjyh_Zz "转账"), each posted through the cash and bank
// postings; after a movement the window reads the accounts and the journal
// again, keeping its period, handler and account. Prints the account list,
// the journal and, from the two movement dialogs, the voucher.
#include "core/money.h"
#include "platform/forms.h"

#include <optional>

#include "finance/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class Query;
struct ListReport;

namespace finance {

struct CashVoucher;

enum class CashDirection { Out, In };

struct CashMovementRequest {
    CashDirection direction = CashDirection::Out;
};
struct CashMovementResult {
    QString accountCode;
    Money amount;
};

struct CashTransferRequest {};
struct CashTransferResult {
    QString fromAccountCode, toAccountCode;
    Money amount;
};

// The withdrawal and the deposit dialog.
class TCashMovementDialog : public TForm {
    Q_OBJECT
public:
    QComboBox* comYhzh;
    QComboBox* comUser;
    CurrencyEdit* tfyje;
    QLineEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnPrin;
    QPushButton* btnExit;

    // "增加(F5)": posts the movement and closes; a refusal is shown and the
    // dialog stays open with its inputs.
    void btnOKClick();
    // "打印(F4)": the voucher of what the dialog holds now.
    void btnPrinClick();
    CashVoucher voucher() const;
    std::optional<CashMovementResult> run();

protected:
    TCashMovementDialog(CashDirection direction, const QString& instance, QWidget* parent);
    void FormActivate() override;

private:
    CashDirection direction_;
    std::optional<CashMovementResult> posted_;
};

class TF_Xjyh_Ck : public TCashMovementDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Ck(QWidget* parent = nullptr);
};

class TF_Xjyh_Jk : public TCashMovementDialog {
    Q_OBJECT
public:
    explicit TF_Xjyh_Jk(QWidget* parent = nullptr);
};

class TF_Xjyh_Zz : public TForm {
    Q_OBJECT
public:
    explicit TF_Xjyh_Zz(QWidget* parent = nullptr);

    QComboBox* comYhzh;  // from
    QComboBox* comYhzh1; // to
    QComboBox* comUser;
    CurrencyEdit* tfyje;
    QLineEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnExit;

    void btnOKClick();
    std::optional<CashTransferResult> run();

protected:
    void FormActivate() override;

private:
    std::optional<CashTransferResult> posted_;
};

extern QPointer<TF_Xjyh_Ck> F_Xjyh_Ck;
extern QPointer<TF_Xjyh_Jk> F_Xjyh_Jk;
extern QPointer<TF_Xjyh_Zz> F_Xjyh_Zz;

// The dialogs shown modally: what was posted, nothing when the dialog was left.
std::optional<CashMovementResult> EnterCashMovement(const CashMovementRequest& request);
std::optional<CashTransferResult> EnterCashTransfer(const CashTransferRequest& request);

class TF_Xjyh : public TForm {
    Q_OBJECT
public:
    explicit TF_Xjyh(QWidget* parent = nullptr);

    QPushButton* btn_Chuk;
    QPushButton* btn_Rukuan;
    QPushButton* btn_Yhzz;
    QPushButton* btn_Qcjz;
    QPushButton* btn_Prin;
    QPushButton* btn_Exit;
    DataGrid* cxGrid1; // accounts
    DataGrid* cxGrid2; // the journal
    QDateEdit* tdate11;
    QDateEdit* tdate12;
    QPushButton* btnMenu1;
    QComboBox* comUser;
    QLabel* fymx;
    QPushButton* btnSearch1;
    QPushButton* btnPrin2;

    void btnSearch1Click();
    void btn_ChukClick();
    void btn_RukuanClick();
    void btn_YhzzClick();
    void btn_QcjzClick();
    void btn_PrinClick();
    void btnPrin2Click();
    // The code of the account the journal shows; empty without accounts.
    QString currentAccount() const;
    ListReport accountReport() const;
    ListReport journalReport() const;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // The accounts read again (balances moved), standing on the same
    // account, and its journal searched again over the same period and handler.
    void refreshInPlace();
    Query* accounts_;
    Query* journal_;
};

extern QPointer<TF_Xjyh> F_Xjyh;

} // namespace finance
