/*
 * Manages roles and the rights ticked for them. TF_Role lists the roles through the shared query
 * Q_Role and opens one of two modal editors, refreshing the list when the editor ends with
 * Accepted. Both editors are RoleDialog with a different modify flag, which decides whether
 * activation loads a stored role and whether OK changes or adds one. Rights travel as RightTicks,
 * rows of booleans addressed by group and position, so the tree must keep the order of
 * RightGroups().
 */
#include "admin/role.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

QPointer<TF_Role> F_Role;
QPointer<TF_Role_Add> F_Role_Add;
QPointer<TF_Role_Modi> F_Role_Modi;

namespace {

const QString kRoleSql = QStringLiteral("select * from kzm_role order by id");

Query* Roles()
{
    return F_DataModule->query(QStringLiteral("Q_Role"), kRoleSql);
}

// The order of the tests matters: an inactive query is not asked for its rows. Callers read r_sn
// right afterwards and need a current record.
bool HasRoleRow()
{
    return Roles()->active() && !Roles()->isEmpty() && !Roles()->eof();
}

} // namespace

TF_Role::TF_Role(QWidget* parent) : TForm(QStringLiteral("F_Role"), QStringLiteral("角色管理"), parent)
{
    btn_Add = MakeButton(this, QStringLiteral("btn_Add"), QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Modi = MakeButton(this, QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Dele = MakeButton(this, QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    cxGridView = new DataGrid(this, QStringLiteral("cxGridView"));
    cxGridView->addColumn(QStringLiteral("r_sn"), QStringLiteral("角色编号"), 100).count(QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("r_name"), QStringLiteral("角色名称"), 200);
    cxGridView->setQuery(Roles());
    // The row number is ignored, because btn_ModiClick takes the role from the query's current
    // record.
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this](int) { Guarded([this] { btn_ModiClick(); }); });
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {btn_Add, btn_Modi, btn_Dele, btn_Exit}) top->addWidget(b);
    top->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(cxGridView, 1);
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(420, 380);
}

void TF_Role::FormActivate()
{
    OpenQuery(Roles(), kRoleSql);
}

void TF_Role::FormClose()
{
    Roles()->close();
}

void TF_Role::btn_AddClick()
{
    if (Kept(F_Role_Add)->exec() == QDialog::Accepted) Roles()->refresh();
}

void TF_Role::btn_ModiClick()
{
    if (!HasRoleRow()) return;
    const QString code = Roles()->str(QStringLiteral("r_sn"));
    if (const auto ok = CheckRoleModify(code); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    // The code must be in place before exec, since FormActivate loads the name and ticks by it.
    // The next line relies on Kept leaving F_Role_Modi set.
    Kept(F_Role_Modi)->roleCode = code;
    if (F_Role_Modi->exec() == QDialog::Accepted) Roles()->refresh();
}

void TF_Role::btn_DeleClick()
{
    if (!HasRoleRow()) return;
    const QString code = Roles()->str(QStringLiteral("r_sn"));
    // Checked before the question, so nobody confirms a deletion that is then refused. DeleteRole
    // can still refuse, and the list is refreshed only after it succeeds.
    if (const auto ok = CheckRoleDelete(code); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除选中的角色吗？"))) return;
    if (const auto ok = DeleteRole(code); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    Roles()->refresh();
}

// ---- editors ----

RoleDialog::RoleDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent), modify_(modify)
{
    tname = MakeEdit(this, QStringLiteral("tname"), 16);
    RefusePunctuation(tname);
    chkTree = new QTreeWidget(this);
    chkTree->setObjectName(QStringLiteral("chkTree"));
    chkTree->setHeaderHidden(true);
    chkSele = new QCheckBox(QStringLiteral("全选"), this);
    chkSele->setObjectName(QStringLiteral("chkSele"));
    // The clicked signal comes from the user alone, so the setChecked(false) in FormActivate
    // resets the box without touching the tree.
    connect(chkSele, &QCheckBox::clicked, this, [this](bool on) { setTicks(AllTicks(on)); });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { reject(); });

    auto* info = new QGroupBox(QStringLiteral("角色信息"), this);
    auto* g = new QGridLayout(info);
    AddField(g, 0, 0, QStringLiteral("角色名称："), tname);
    auto* rights = new QGroupBox(QStringLiteral("操作权限"), this);
    auto* rv = new QVBoxLayout(rights);
    rv->addWidget(chkTree, 1);
    rv->addWidget(chkSele);
    auto* v = new QVBoxLayout(this);
    v->addWidget(info);
    v->addWidget(rights, 1);
    v->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(380, 560);
}

void RoleDialog::setChkTree()
{
    chkTree->clear();
    for (const RightGroupInfo& group : RightGroups()) {
        auto* parent = new QTreeWidgetItem(chkTree, {group.caption});
        // With auto-tristate a group takes its state from its rights: one ticked out of three
        // shows as partly ticked. Ticking the group ticks or clears its rights.
        parent->setFlags(parent->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        for (const QString& right : group.rights) {
            auto* child = new QTreeWidgetItem(parent, {right});
            child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
            // An item without a stored check state draws no box, so the state is set even though
            // it is unticked.
            child->setCheckState(0, Qt::Unchecked);
        }
        parent->setExpanded(true);
    }
}

// Reads the rights and skips the group items, whose state is derived. A group of three with the
// middle one ticked gives the row false, true, false.
RightTicks RoleDialog::ticks() const
{
    RightTicks t;
    for (int g = 0; g < chkTree->topLevelItemCount(); ++g) {
        QList<bool> row;
        const QTreeWidgetItem* parent = chkTree->topLevelItem(g);
        for (int p = 0; p < parent->childCount(); ++p) row << (parent->child(p)->checkState(0) == Qt::Checked);
        t << row;
    }
    return t;
}

// Stops at the shorter of tree and data. With five rights and a row of three, the last two keep
// the state they had.
void RoleDialog::setTicks(const RightTicks& t)
{
    for (int g = 0; g < chkTree->topLevelItemCount() && g < t.size(); ++g) {
        QTreeWidgetItem* parent = chkTree->topLevelItem(g);
        for (int p = 0; p < parent->childCount() && p < t[g].size(); ++p)
            parent->child(p)->setCheckState(0, t[g][p] ? Qt::Checked : Qt::Unchecked);
    }
}

void RoleDialog::FormActivate()
{
    // The tree is rebuilt first, because setTicks changes existing items and would do nothing on
    // an empty tree. The rebuild also drops ticks left from an earlier use.
    setChkTree();
    chkSele->setChecked(false);
    if (modify_) {
        // Should a code occur twice, the row with the lowest id supplies the name.
        tname->setText(QueryScalar(QStringLiteral("select r_name from kzm_role where r_sn=? order by id limit 1"), {roleCode}));
        setTicks(TicksFromTexts(RoleRightsTexts(roleCode)));
    } else {
        tname->clear();
    }
    tname->setFocus();
}

void RoleDialog::btnOKClick()
{
    // AddRole yields a code and ModifyRole does not, so the lambda reduces the former to a plain
    // Outcome. The new code itself is not used here.
    const Outcome<> r = modify_ ? ModifyRole(roleCode, tname->text(), ticks()) : [&] {
        const auto code = AddRole(tname->text(), ticks());
        return code ? Outcome<>::Ok() : Outcome<>::Refused(code.refusal());
    }();
    // A refusal leaves the dialog open with the name and ticks as entered.
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    closeWithoutAsking(QDialog::Accepted);
}

TF_Role_Add::TF_Role_Add(QWidget* parent) : RoleDialog(false, QStringLiteral("F_Role_Add"), QStringLiteral("增加角色"), parent) {}

TF_Role_Modi::TF_Role_Modi(QWidget* parent) : RoleDialog(true, QStringLiteral("F_Role_Modi"), QStringLiteral("修改角色"), parent) {}

} // namespace admin
