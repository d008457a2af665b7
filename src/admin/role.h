#pragma once
// Roles: the list TF_Role ("角色管理") and the editors TF_Role_Add
// ("增加角色") and TF_Role_Modi ("修改角色") with the rights tree.
#include "admin/engine/admin_rules.h"
#include "platform/forms.h"

#include "admin/engine/namespace.h"

class DataGrid;
class QCheckBox;
class QTreeWidget;

namespace admin {

class TF_Role : public TForm {
    Q_OBJECT
public:
    explicit TF_Role(QWidget* parent = nullptr);

    QPushButton* btn_Add;
    QPushButton* btn_Modi;
    QPushButton* btn_Dele;
    QPushButton* btn_Exit;
    DataGrid* cxGridView;

    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();

protected:
    void FormActivate() override;
    void FormClose() override;
};

class RoleDialog : public TForm {
    Q_OBJECT
public:
    QLineEdit* tname;
    QTreeWidget* chkTree;
    QCheckBox* chkSele;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // Modify: the role edited (set by the opener).
    QString roleCode;

    // The ticks of the tree, per group.
    RightTicks ticks() const;
    void setTicks(const RightTicks& t);
    void btnOKClick();

protected:
    RoleDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent);
    void FormActivate() override;

private:
    void setChkTree();
    bool modify_;
};

class TF_Role_Add : public RoleDialog {
    Q_OBJECT
public:
    explicit TF_Role_Add(QWidget* parent = nullptr);
};

class TF_Role_Modi : public RoleDialog {
    Q_OBJECT
public:
    explicit TF_Role_Modi(QWidget* parent = nullptr);
};

extern QPointer<TF_Role> F_Role;
extern QPointer<TF_Role_Add> F_Role_Add;
extern QPointer<TF_Role_Modi> F_Role_Modi;

} // namespace admin
