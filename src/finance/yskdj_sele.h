#pragma once
// The entry dialogs of the four registers: the due amounts TF_Yskdj_Sele
// ("增加应收款" / "修改应收款") and TF_Yfkdj_Sele ("增加应付款" / "修改应付款"),
// the money TF_Ysksk_Sele ("增加收款" / "修改收款") and TF_Yfkfk_Sele
// ("增加付款" / "修改付款"), which also choose the cash or bank account.
//
// A register window opens its dialog with a request (a new entry of its
// picked partner, or the change of a listed entry); the dialog posts the
// entry through the register's plain functions and gives what was posted, or
// nothing when it was left. The window then reads its list again.
#include "finance/engine/yskdj_posting.h"
#include "masterdata/engine/partner_rules.h"
#include "platform/forms.h"

#include <optional>

#include "finance/engine/namespace.h"

class CurrencyEdit;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;

namespace finance {

// The partners of the register: customers (应收款, 收款) or suppliers.
masterdata::PartnerSide PartnerSideOf(Register r);

struct RegisterEntryRequest {
    enum class Mode { Add, Modify };
    Mode mode = Mode::Add;
    QString partnerCode; // Add: the partner picked in the window
    QString partnerName; // as the window shows it
    qint64 entryId = 0;  // Modify: the ledger row of the entry
};

class RegisterEntryDialog : public TForm {
    Q_OBJECT
public:
    Register reg() const { return reg_; }

    QGroupBox* groupPartner; // "客户信息" / "供货商信息"
    QLabel* partnerName;     // "kh_name" / "ghs_name"
    QLabel* partnerBalance;  // "kh_ye" / "yfye"
    QLabel* gldjh;
    QDateEdit* dateCg;
    CurrencyEdit* tgsj;
    QComboBox* comUser;
    QComboBox* comYhzh = nullptr; // money registers only
    QLineEdit* tnote;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Prepares the dialog for the request (the opener then shows it).
    void setRequest(const RegisterEntryRequest& request) { request_ = request; }
    // "确定(F5)": posts the entry; a refusal is shown and the dialog stays.
    void btnOKClick();
    // What was posted while the dialog was shown, nothing when it was left.
    std::optional<RegisterPosted> posted() const { return posted_; }

protected:
    RegisterEntryDialog(Register r, const QString& instanceName, QWidget* parent);
    void FormActivate() override;

private:
    void fillAccounts();
    RegisterEntry entry() const;
    Register reg_;
    RegisterEntryRequest request_;
    QString partnerCode_;
    std::optional<RegisterPosted> posted_;
};

class TF_Yskdj_Sele : public RegisterEntryDialog {
    Q_OBJECT
public:
    explicit TF_Yskdj_Sele(QWidget* parent = nullptr);
};
class TF_Ysksk_Sele : public RegisterEntryDialog {
    Q_OBJECT
public:
    explicit TF_Ysksk_Sele(QWidget* parent = nullptr);
};
class TF_Yfkdj_Sele : public RegisterEntryDialog {
    Q_OBJECT
public:
    explicit TF_Yfkdj_Sele(QWidget* parent = nullptr);
};
class TF_Yfkfk_Sele : public RegisterEntryDialog {
    Q_OBJECT
public:
    explicit TF_Yfkfk_Sele(QWidget* parent = nullptr);
};

extern QPointer<TF_Yskdj_Sele> F_Yskdj_Sele;
extern QPointer<TF_Ysksk_Sele> F_Ysksk_Sele;
extern QPointer<TF_Yfkdj_Sele> F_Yfkdj_Sele;
extern QPointer<TF_Yfkfk_Sele> F_Yfkfk_Sele;

// The register's dialog (kept), prepared for the request.
RegisterEntryDialog* RegisterEntryDialogOf(Register r);
// Shows the register's dialog modally for the request: the entry posted, or
// nothing when the dialog was left without posting.
std::optional<RegisterPosted> EditRegisterEntry(Register r, const RegisterEntryRequest& request);

} // namespace finance
