/*
 * Lists departments, lets the clerk add, rename and delete them, and hands the one under the
 * cursor to whoever opened the list. The list and its name dialog share the query Q_Dept: the list
 * opens it on activation and closes it on closing, and the dialog reads the current row from it
 * and refreshes it after a save. Writes go through the department rule functions, not through the
 * query.
 */
#include "masterdata/dept.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

QPointer<TF_Dept> F_Dept;
QPointer<TF_Dept_Sele> F_Dept_Sele;

namespace {

const QString kDeptSql = QStringLiteral("select * from kzm_dept order by id");

// Fetched by name at each call, so the grid, the list and the dialog work on one query and one
// cursor.
Query* Depts()
{
    return F_DataModule->query(QStringLiteral("Q_Dept"), kDeptSql);
}

} // namespace

void FillDeptCombo(QComboBox* comDept)
{
    // The condition is true for each row, so no department is left out.
    FillCodeComboTrailer(comDept, QStringLiteral("kzm_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                         QStringLiteral("id"), QStringLiteral("where 1=1"), QStringLiteral("添加新部门..."));
}

void ConnectDeptCombo(QComboBox* comDept)
{
    ConnectPickerCombo(comDept, [comDept] { FillDeptCombo(comDept); }, PickDept);
}

std::optional<PickerChoice> PickDept(QWidget*)
{
    return ExecPicker(Kept(F_Dept));
}

TF_Dept::TF_Dept(QWidget* parent) : TForm(QStringLiteral("F_Dept"), QStringLiteral("部门管理"), parent)
{
    cxGrid = new DataGrid(this, QStringLiteral("cxGrid"));
    cxGrid->addColumn(QStringLiteral("de_sn"), QStringLiteral("部门编号"), 90);
    cxGrid->addColumn(QStringLiteral("de_name"), QStringLiteral("部门名称"), 200);
    // The grid is tied to the query here, but FormActivate is what opens it on the list statement.
    cxGrid->setQuery(Depts());
    btnAdd = MakeButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { btnAddClick(); });
    btnModi = MakeButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDele = MakeButton(this, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnOK = MakeButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), [this] { btnOKClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnModi, btnDele}) bar->addWidget(b);
    bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid, 1);
    layout->addLayout(bar);
    resize(420, 360);
}

void TF_Dept::FormActivate()
{
    OpenQuery(Depts(), kDeptSql);
}

void TF_Dept::FormClose()
{
    Depts()->close();
}

void TF_Dept::btnAddClick()
{
    Kept(F_Dept_Sele)->run(TF_Dept_Sele::Mode::Add);
}

void TF_Dept::btnModiClick()
{
    if (Depts()->isEmpty()) return;
    Kept(F_Dept_Sele)->run(TF_Dept_Sele::Mode::Modify);
}

void TF_Dept::btnDeleClick()
{
    if (Depts()->isEmpty()) return;
    const QString code = Depts()->str(QStringLiteral("de_sn"));
    // The check comes before the question, so that the clerk is not asked to confirm a deletion
    // that would be refused. DeleteDept can still refuse afterwards, as things may have changed
    // while the question stood open, so its result is looked at too.
    const auto r = CheckDeptDelete(code);
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除该部门信息吗？"))) return;
    const auto late = DeleteDept(code);
    if (!late) {
        ShowInfo(late.refusal());
        return;
    }
    Depts()->refresh();
}

void TF_Dept::btnOKClick()
{
    PickerChoice choice;
    // Name and code are copied out before the window closes, because FormClose closes the query.
    // With no current row the choice is still set, to a default PickerChoice.
    if (Depts()->active() && Depts()->recNo() >= 0)
        choice = {Depts()->str(QStringLiteral("de_name")), Depts()->str(QStringLiteral("de_sn"))};
    this->choice = choice;
    closeWithoutAsking();
}

TF_Dept_Sele::TF_Dept_Sele(QWidget* parent)
    : NameFieldForm(QStringLiteral("F_Dept_Sele"), QStringLiteral("部门信息"), QStringLiteral("部门名称："), kDeptNameMax,
                    parent)
{
}

void TF_Dept_Sele::run(Mode m)
{
    mode = m;
    exec();
}

void TF_Dept_Sele::FormActivate()
{
    if (mode == Mode::Modify && Depts()->recNo() >= 0)
        tname->setText(Depts()->str(QStringLiteral("de_name")));
    tname->setFocus();
}

void TF_Dept_Sele::btnSaveClick()
{
    QString code;
    if (mode == Mode::Modify) {
        if (Depts()->recNo() < 0) return;
        code = Depts()->str(QStringLiteral("de_sn"));
        const auto r = RenameDept(code, tname->text());
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
    } else {
        const auto r = AddDept(tname->text());
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
        code = *r;
    }
    // The refresh may move the cursor, so the saved department is found again by its code, and a
    // following "确定" in the list takes it. For an added department the code is the one AddDept
    // returned.
    if (Depts()->active()) {
        Depts()->refresh();
        Depts()->locate(QStringLiteral("de_sn"), code);
    }
    closeWithoutAsking();
}

} // namespace masterdata
