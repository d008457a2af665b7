#pragma once
// Staff (the handlers of the documents): the list TF_User ("员工信息"), the
// dialogs TF_User_Add ("增加员工"), TF_User_Modi ("修改员工"), TF_User_Search
// ("员工查询"), and the staff picker TF_User2 ("选择经办人").
//
// A document window wires its handler combo once:
//
//     ConnectStaffCombo(comUser, StaffScope::Purchase);
//     FillStaffCombo(comUser, StaffScope::Purchase); // in FormActivate
//
// The combo's trailer item "新增经办人....." (code "-1") then opens the picker;
// the picker's confirmation refills the combo with the staff of the window's
// scope and selects the chosen member by his code (no item when he lacks the
// scope).
#include "masterdata/mdlistform.h"
#include "masterdata/engine/user_rules.h"

#include <optional>

#include "masterdata/engine/namespace.h"

class CurrencyEdit;
class QCheckBox;
class QComboBox;

namespace masterdata {

// Which flag of kzm_user offers a member as handler of a document.
enum class StaffScope { Purchase, Sales, Stock }; // u_cg, u_xs, u_kc

// Fills a handler combo: the named staff with the scope, in id order, each
// with its code, then "新增经办人....." with the code "-1"; nothing selected.
void FillStaffCombo(QComboBox* comUser, StaffScope scope);
// A document's refusal as the window shows it: "请选择经办人！" gets, while no
// staff member handles the scope (a new set of books), where handlers are
// added. Any other refusal as it is.
QString WithHandlerHint(const QString& refusal, StaffScope scope);
// Lets the combo's trailer item open the picker; the choice refills the combo
// with the scope and is selected.
void ConnectStaffCombo(QComboBox* comUser, StaffScope scope);
// Shows the picker modally: the member chosen (name and code; both empty when
// the list had no row), nothing when the picker was left.
std::optional<PickerChoice> PickStaff(QWidget* parent = nullptr);
// The "…" button "btnUser" beside a handler combo (hidden at first): the
// picker's choice refills the combo with the scope and is selected.
QPushButton* StaffPickerButton(QWidget* parent, QComboBox* comUser, StaffScope scope);

class TF_User : public MasterListForm {
    Q_OBJECT
public:
    explicit TF_User(QWidget* parent = nullptr);

    QPushButton* btnAdd;
    QPushButton* btnModi;
    QPushButton* btnDele;
    QPushButton* btnExit;
    QPushButton* btnPrint;
    QPushButton* btnSearch;
    QPushButton* btnAll;
    // The search dialog's texts: name, duty, phone, address.
    QString strname, strlxr, strtele, straddress;

    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPrintClick();
    void btnSearchClick();
    void btnAllClick();
    void btnQueryClick();
    void runSearchFilter();

protected:
    void FormActivate() override;
    void FormClose() override;
};

// The add and modify dialogs.
class StaffDialog : public TForm {
    Q_OBJECT
public:
    QLineEdit* tname;
    QLineEdit* tduty;
    CurrencyEdit* ttc;
    QLineEdit* ttele;
    QLineEdit* taddress;
    QLineEdit* tnote;
    QCheckBox* chkCg;
    QCheckBox* chkXs;
    QCheckBox* chkKc;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    void btnOKClick();
    // Shows the dialog modally. Modify: the member with `staffCode` (empty:
    // the current row of Q_User). Add: the code of the member saved, nothing
    // when the dialog was left without saving.
    std::optional<QString> ask(const QString& staffCode = QString());

protected:
    StaffDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent);
    void FormActivate() override;
    void FormClose() override;

private:
    StaffInput input() const;
    bool modify_;
    QString requested_; // modify: the member the opener asked for
    QString editing_;
    QString savedCode_; // add: the code saved, empty when none was
};

class TF_User_Add : public StaffDialog {
    Q_OBJECT
public:
    explicit TF_User_Add(QWidget* parent = nullptr);
};

class TF_User_Modi : public StaffDialog {
    Q_OBJECT
public:
    explicit TF_User_Modi(QWidget* parent = nullptr);
};

class TF_User_Search : public FourFieldSearchForm {
    Q_OBJECT
public:
    explicit TF_User_Search(QWidget* parent = nullptr);
};

class TF_User2 : public TForm {
    Q_OBJECT
public:
    explicit TF_User2(QWidget* parent = nullptr);

    QLineEdit* tkey;
    QPushButton* btnQuery;
    DataGrid* cxGrid;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnAdd;
    QPushButton* btnModi;

    // Chooses the member under the cursor and closes.
    void btnOKClick();
    void btnAddClick();
    void btnModiClick();

    std::optional<PickerChoice> choice;

protected:
    void FormActivate() override;
    void FormClose() override;
};

extern QPointer<TF_User> F_User;
extern QPointer<TF_User_Add> F_User_Add;
extern QPointer<TF_User_Modi> F_User_Modi;
extern QPointer<TF_User_Search> F_User_Search;
extern QPointer<TF_User2> F_User2;

} // namespace masterdata
