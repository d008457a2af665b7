/*
 * Lists the operators in a grid and lets the user add, change, delete, search, copy and paste
 * them. The list form and its handlers work on the named query Q_Admin, whose current row is the
 * operator acted on. Handlers pass the decision to the rule functions, show the refusal text when
 * one comes back, and refresh the query after a success. Adding and changing share OperatorDialog,
 * which fills its fields on activation and closes as accepted once saveValue() has succeeded.
 */
#include "admin/admin.h"

#include "core/datamodule.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "platform/combos.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/engine/namespace.h"

namespace admin {

// A QPointer turns null when its form is destroyed, so these do not dangle.
QPointer<TF_Admin> F_Admin;
QPointer<TF_Admin_Add> F_Admin_Add;
QPointer<TF_Admin_Modi> F_Admin_Modi;

namespace {

// The inner join leaves out an operator whose role code has no row in kzm_role. id and r_sn exist
// in both tables and therefore carry the table name.
const QString kAdminSql = QStringLiteral(
    "select kzm_admin.id, a_sn, a_name, r_name, a_zreoje, kzm_admin.r_sn, a_fdmc from kzm_admin "
    "inner join kzm_role on kzm_admin.r_sn=kzm_role.r_sn order by kzm_admin.id");

// The handlers rely on getting the same query the grid was given, because they read the selected
// operator from its current row.
Query* Operators()
{
    return F_DataModule->query(QStringLiteral("Q_Admin"), kAdminSql);
}

// Guards the handlers that read the current row: the query must be open, have rows and not stand
// past the last one.
bool HasOperatorRow()
{
    return Operators()->active() && !Operators()->isEmpty() && !Operators()->eof();
}

} // namespace

// Builds the widgets and hands the query to the grid, but loads nothing; the query is opened in
// FormActivate().
TF_Admin::TF_Admin(QWidget* parent) : TForm(QStringLiteral("F_Admin"), QStringLiteral("操作员设置"), parent)
{
    btn_Add = MakeButton(this, QStringLiteral("btn_Add"), QStringLiteral("增加"), [this] { btn_AddClick(); });
    btn_Modi = MakeButton(this, QStringLiteral("btn_Modi"), QStringLiteral("修改"), [this] { btn_ModiClick(); });
    btn_Dele = MakeButton(this, QStringLiteral("btn_Dele"), QStringLiteral("删除"), [this] { btn_DeleClick(); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    btnSearch2 = MakeButton(this, QStringLiteral("btnSearch2"), QStringLiteral("查询"));
    // The key is bound here and the click in the next statement, so the two ways to search are
    // wired separately.
    SetButtonKey(this, btnSearch2, Qt::Key_F2, [this] { btnSearch2Click(); });
    connect(btnSearch2, &QPushButton::clicked, this, [this] { Guarded([this] { btnSearch2Click(); }); });

    cxGridView = new DataGrid(this, QStringLiteral("cxGridView"));
    cxGridView->addColumn(QStringLiteral("a_sn"), QStringLiteral("编号"), 80).count(QStringLiteral("数量："));
    cxGridView->addColumn(QStringLiteral("a_name"), QStringLiteral("用户名称"), 140);
    cxGridView->addColumn(QStringLiteral("r_name"), QStringLiteral("所属角色"), 140);
    cxGridView->addColumn(QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额"), 110).money();
    // A keyword search looks at name and code, not at the role shown beside them.
    cxGridView->setKeywordFields({QStringLiteral("a_name"), QStringLiteral("a_sn")});
    cxGridView->setQuery(Operators());
    // The row number is ignored, since btn_ModiClick() reads the query's current row.
    connect(cxGridView, &DataGrid::rowDoubleClicked, this, [this](int) { Guarded([this] { btn_ModiClick(); }); });

    barPopupMenu = new QMenu(this);
    barPopupMenu->setObjectName(QStringLiteral("barPopupMenu"));
    // The connection keeps its own copy of f, which would otherwise end with this call. The action
    // is returned so that the paste item can be kept and switched on and off.
    auto item = [this](const QString& text, std::function<void()> f) {
        QAction* a = barPopupMenu->addAction(text);
        connect(a, &QAction::triggered, this, [f] { Guarded(f); });
        return a;
    };
    item(QStringLiteral("增加(&V)"), [this] { btn_AddClick(); });
    item(QStringLiteral("修改(&W)"), [this] { btn_ModiClick(); });
    item(QStringLiteral("删除(&X)"), [this] { btn_DeleClick(); });
    barPopupMenu->addSeparator();
    item(QStringLiteral("复制操作员(&Y)"), [this] { btnRCopyClick(); });
    btnRPaste = item(QStringLiteral("粘贴操作员(&Z)"), [this] { btnRPasteClick(); });
    cxGridView->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGridView->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Decided each time the menu opens: paste is available only while a copied operator is
        // held.
        btnRPaste->setEnabled(copied_.has_value());
        // For a scrolling view Qt reports this position relative to the viewport, so the viewport
        // does the mapping to the screen.
        barPopupMenu->popup(cxGridView->view()->viewport()->mapToGlobal(p));
    });

    auto* search = new QHBoxLayout;
    search->addWidget(MakeLabel(this, QStringLiteral("请输入操作员的相关信息进行查询：")));
    search->addWidget(tkey, 1);
    search->addWidget(btnSearch2);
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {btn_Add, btn_Modi, btn_Dele, btn_Exit}) top->addWidget(b);
    top->addStretch(1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addLayout(search);
    v->addWidget(cxGridView, 1);
    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(640, 420);
}

// Each activation starts afresh: the old filter goes before the query is opened, and a copied
// operator does not outlast it.
void TF_Admin::FormActivate()
{
    Operators()->clearFilter();
    OpenQuery(Operators(), kAdminSql);
    copied_.reset();
    tkey->clear();
}

void TF_Admin::FormClose()
{
    Operators()->clearFilter();
    Operators()->close();
}

void TF_Admin::btnSearch2Click()
{
    cxGridView->filterKeyword(tkey->text().trimmed());
}

void TF_Admin::btn_AddClick()
{
    // A cancelled dialog changed nothing, so the list is then not read again.
    if (Kept(F_Admin_Add)->exec() == QDialog::Accepted) Operators()->refresh();
}

void TF_Admin::btn_ModiClick()
{
    if (!HasOperatorRow()) return;
    if (const auto ok = CheckOperatorModify(Operators()->str(QStringLiteral("a_name"))); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    // The id must be set before exec(), because the dialog loads its row by it on activation.
    // Kept() also comes first so that F_Admin_Modi can be used directly in the next line.
    Kept(F_Admin_Modi)->operatorId = Operators()->str(QStringLiteral("id")).toLongLong();
    if (F_Admin_Modi->exec() == QDialog::Accepted) Operators()->refresh();
}

// The check runs before the question, so the user is not asked to confirm a deletion that would be
// refused. DeleteOperator can still refuse, and its answer is shown too.
void TF_Admin::btn_DeleClick()
{
    if (!HasOperatorRow()) return;
    const QString code = Operators()->str(QStringLiteral("a_sn"));
    if (const auto ok = CheckOperatorDelete(code); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除当前操作员吗？"))) return;
    if (const auto ok = DeleteOperator(code); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    Operators()->refresh();
}

void TF_Admin::btnRCopyClick()
{
    if (!HasOperatorRow()) return;
    copied_ = CopyOperator(Operators()->str(QStringLiteral("a_sn")));
}

void TF_Admin::btnRPasteClick()
{
    // The menu item is disabled without a copy, but the handler checks for itself since it
    // dereferences the optional. The copy is kept afterwards, so it can be pasted again.
    if (!copied_) return;
    const auto code = PasteOperator(*copied_);
    if (!code) {
        ShowInfo(code.refusal());
        return;
    }
    Operators()->refresh();
}

// ---- dialogs ----

OperatorDialog::OperatorDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent), modify_(modify)
{
    tname = MakeEdit(this, QStringLiteral("tname"), kOperatorNameMax);
    // Created empty; the roles are read on each activation so that the choice is current.
    comRole = MakeCombo(this, QStringLiteral("comRole"));
    tpwd = MakeEdit(this, QStringLiteral("tpwd"), kOperatorPasswordMax);
    tpwd1 = MakeEdit(this, QStringLiteral("tpwd1"), kOperatorPasswordMax);
    for (QLineEdit* e : {tpwd, tpwd1}) e->setEchoMode(QLineEdit::Password);
    tzreoje = new CurrencyEdit(this, QStringLiteral("tzreoje"));
    tzreoje->setDecimalPlaces(2);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { saveValue(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { reject(); });

    auto* box = new QGroupBox(QStringLiteral("操作员信息"), this);
    auto* g = new QGridLayout(box);
    AddField(g, 0, 0, QStringLiteral("用户名称："), tname);
    AddField(g, 1, 0, QStringLiteral("所属角色："), comRole);
    AddField(g, 2, 0, QStringLiteral("用户密码："), tpwd);
    AddField(g, 3, 0, QStringLiteral("验证密码："), tpwd1);
    AddField(g, 4, 0, QStringLiteral("抹零金额："), tzreoje);
    auto* v = new QVBoxLayout(this);
    v->addWidget(box);
    v->addLayout(ButtonBar({btnOK, btnCancel}));
}

void OperatorDialog::FormActivate()
{
    // The roles must be in the box before SelectComboCode can pick one below.
    FillCodeCombo(comRole, QStringLiteral("kzm_role"), QStringLiteral("r_name"), QStringLiteral("r_sn"), QStringLiteral("id"));
    // The passwords start empty when changing an operator too; the stored one is not read by the
    // query below.
    tpwd->clear();
    tpwd1->clear();
    if (!modify_) {
        tname->clear();
        // No role is preset: a new operator gets the rights chosen for him, never
        // the administrator's by default.
        comRole->setCurrentIndex(-1);
        tzreoje->setValue(Money(0));
    } else {
        // Reads the row anew by id instead of taking it from the list. If it no longer exists, the
        // name is blank, the role code empty and the amount zero.
        Query q(QStringLiteral("OperatorRow"));
        q.setSql(QStringLiteral("select a_name, r_sn, a_zreoje from kzm_admin where id=?"), {operatorId});
        q.open();
        tname->setText(q.eof() ? QString() : q.str(QStringLiteral("a_name")));
        SelectComboCode(comRole, q.eof() ? QString() : q.str(QStringLiteral("r_sn")));
        tzreoje->setValue(q.eof() ? Money(0) : q.money(QStringLiteral("a_zreoje")));
    }
    tname->setFocus();
}

void OperatorDialog::saveValue()
{
    const OperatorInput in{tname->text(), CurrentComboCode(comRole), tpwd->text(), tpwd1->text(), tzreoje->value()};
    // AddOperator returns a code with its outcome and ModifyOperator does not; the lambda drops
    // the code so that both branches have the type Outcome<>.
    const Outcome<> r = modify_ ? ModifyOperator(operatorId, in) : [&] {
        const auto code = AddOperator(in);
        return code ? Outcome<>::Ok() : Outcome<>::Refused(code.refusal());
    }();
    // A refusal leaves the dialog open with the entries as typed, ready to be corrected.
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    // The dialog object may be shown again, so the typed passwords are not left in its fields.
    tpwd->clear();
    tpwd1->clear();
    // Accepted is the result the list form waits for before it refreshes.
    closeWithoutAsking(QDialog::Accepted);
}

TF_Admin_Add::TF_Admin_Add(QWidget* parent)
    : OperatorDialog(false, QStringLiteral("F_Admin_Add"), QStringLiteral("增加操作员"), parent)
{
}

TF_Admin_Modi::TF_Admin_Modi(QWidget* parent)
    : OperatorDialog(true, QStringLiteral("F_Admin_Modi"), QStringLiteral("修改操作员"), parent)
{
}

} // namespace admin
