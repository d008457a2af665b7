#pragma once
// Staff (the handlers of the documents): the list TF_User ("员工信息"), the
// dialogs TF_User_Add ("增加员工"), TF_User_Modi ("修改员工"), TF_User_Search
// ("员工查询"), and the staff picker TF_User2 ("选择经办人").
//
// A document window wires its handler combo once:
//
//     ConnectStaffCombo(comUser, QStringLiteral("jh"), StaffScope::Purchase);
//     FillStaffCombo(comUser, StaffScope::Purchase); // in FormActivate
//     btnUser → OpenStaffPicker(QStringLiteral("jh"), this);
//
// The combo's trailer item "新增经办人....." (code "-1") then opens the picker
// with CallerCode set to the window's code; the picker's confirmation refills
// the combo with the staff of the window's scope and selects the chosen
// member by his code (no item when he lacks the scope). CallerCode is cleared
// when the picker closes.
#include "masterdata/mdlistform.h"
#include "masterdata/user_rules.h"

class CurrencyEdit;
class QCheckBox;
class QComboBox;

// Which flag of kzm_user offers a member as handler of a document.
enum class StaffScope { Purchase, Sales, Stock }; // u_cg, u_xs, u_kc

// Fills a handler combo: the named staff with the scope, in id order, each
// with its code, then "新增经办人....." with the code "-1"; nothing selected.
void FillStaffCombo(QComboBox* comUser, StaffScope scope);
// Registers the combo as the picker's target for the caller code (refilled
// with the scope before the choice is selected) and lets its trailer item open
// the picker.
void ConnectStaffCombo(QComboBox* comUser, const QString& callerCode, StaffScope scope);
// Shows the picker modally for the caller code.
void OpenStaffPicker(const QString& callerCode, QWidget* parent = nullptr);

class TF_User : public MasterListForm {
    Q_OBJECT
public:
    explicit TF_User(QWidget* parent = nullptr);
    ~TF_User() override;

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
    // Modify: the member edited (set by the opener, or the current row of Q_User).
    QString staffCode;
    // Add: the code saved, empty when left without saving.
    QString savedCode;

    void btnOKClick();

protected:
    StaffDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent);
    void FormActivate() override;
    void FormClose() override;

private:
    StaffInput input() const;
    bool modify_;
    QString editing_;
};

class TF_User_Add : public StaffDialog {
    Q_OBJECT
public:
    explicit TF_User_Add(QWidget* parent = nullptr);
    ~TF_User_Add() override;
};

class TF_User_Modi : public StaffDialog {
    Q_OBJECT
public:
    explicit TF_User_Modi(QWidget* parent = nullptr);
    ~TF_User_Modi() override;
};

class TF_User_Search : public FourFieldSearchForm {
    Q_OBJECT
public:
    explicit TF_User_Search(QWidget* parent = nullptr);
    ~TF_User_Search() override;
    TF_User* list = nullptr;
    void btnOKClick() override;
};

class TF_User2 : public TForm {
    Q_OBJECT
public:
    explicit TF_User2(QWidget* parent = nullptr);
    ~TF_User2() override;

    QLineEdit* tkey;
    QPushButton* btnQuery;
    DataGrid* cxGrid;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnAdd;
    QPushButton* btnModi;

    // Hands the member under the cursor to the opener of CallerCode and closes.
    void btnOKClick();
    void btnAddClick();
    void btnModiClick();

protected:
    void FormActivate() override;
    void FormClose() override;
};

extern TF_User* F_User;
extern TF_User_Add* F_User_Add;
extern TF_User_Modi* F_User_Modi;
extern TF_User_Search* F_User_Search;
extern TF_User2* F_User2;
