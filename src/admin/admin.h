/*
 * Declares the operator list form and the dialogs that edit one operator. The list opens a dialog,
 * which saves through the rule functions and reports back through its dialog result. The two
 * concrete dialogs differ in the mode flag, instance name and caption they pass to their common
 * base.
 */
#pragma once
// Operators: the list TF_Admin ("操作员设置") with copy and paste of an
// operator, and the dialogs TF_Admin_Add ("增加操作员") and TF_Admin_Modi
// ("修改操作员").
#include "admin/engine/admin_rules.h"
#include "platform/forms.h"

#include <optional>

#include "admin/engine/namespace.h"

class DataGrid;
class QComboBox;
class QMenu;

namespace admin {

class TF_Admin : public TForm {
    Q_OBJECT
public:
    explicit TF_Admin(QWidget* parent = nullptr);

    QPushButton* btn_Add;
    QPushButton* btn_Modi;
    QPushButton* btn_Dele;
    QPushButton* btn_Exit;
    QLineEdit* tkey;
    QPushButton* btnSearch2;
    DataGrid* cxGridView;
    QMenu* barPopupMenu;
    QAction* btnRPaste;

    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btnSearch2Click();
    void btnRCopyClick();
    void btnRPasteClick();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // Holds a value after a copy and is emptied on each activation; paste needs it set.
    std::optional<CopiedOperator> copied_;
};

class OperatorDialog : public TForm {
    Q_OBJECT
public:
    QLineEdit* tname;
    QComboBox* comRole;
    QLineEdit* tpwd;
    QLineEdit* tpwd1;
    CurrencyEdit* tzreoje;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // Modify: the operator row edited (set by the opener).
    qint64 operatorId = 0;

    void saveValue();

protected:
    // Protected, so the mode is fixed by a derived class and not chosen by the opener.
    OperatorDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent);
    void FormActivate() override;

private:
    // Decides whether activation loads the row of operatorId and whether saving changes or adds an
    // operator.
    bool modify_;
};

class TF_Admin_Add : public OperatorDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Add(QWidget* parent = nullptr);
};

class TF_Admin_Modi : public OperatorDialog {
    Q_OBJECT
public:
    explicit TF_Admin_Modi(QWidget* parent = nullptr);
};

extern QPointer<TF_Admin> F_Admin;
extern QPointer<TF_Admin_Add> F_Admin_Add;
extern QPointer<TF_Admin_Modi> F_Admin_Modi;

} // namespace admin
