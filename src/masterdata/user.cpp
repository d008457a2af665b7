/*
 * Runs the staff windows over kzm_user: the list, the add and modify dialogs on one base class,
 * the search dialog and the picker, plus the helpers that offer staff as handlers in a combo. The
 * list and the picker both show the shared query Q_User; each opens it in FormActivate and closes
 * it, filter removed, in FormClose. The add and modify dialogs hand their input to AddStaff or
 * ModifyStaff and then refresh Q_User if it is open, so their openers need not reload. A member
 * chosen in the picker travels back as a PickerChoice, and the combo is refilled before he is
 * selected.
 */
#include "masterdata/user.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/datamodule.h"
#include "platform/pickers.h"
#include "core/query.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// A QPointer turns null by itself when its window is destroyed, so none of these is left dangling.
QPointer<TF_User> F_User;
QPointer<TF_User_Add> F_User_Add;
QPointer<TF_User_Modi> F_User_Modi;
QPointer<TF_User_Search> F_User_Search;
QPointer<TF_User2> F_User2;

namespace {

// The comparison u_name<>'' also drops rows whose name is null, because comparing null never
// yields true in SQL.
const QString kStaffSql = QStringLiteral("select * from kzm_user where u_name<>'' order by id");
// u_tc is held in percent: a member with 5 gets 5%, not 500%.
const QString kCommissionFormat = QStringLiteral("0.00%;-0.00%");

// The query is fetched by the name Q_User on each call, so the list, the picker and the dialogs
// work on the same cursor, filter and open state. A change to one of these in one window therefore
// shows in the others.
Query* Staff()
{
    return F_DataModule->query(QStringLiteral("Q_User"), kStaffSql);
}

const QStringList& KeywordFields()
{
    // u_jm holds the pinyin initials of the name, so a keyword can find a member by initials
    // although no column shows them. The static list is built on the first call, which keeps the
    // returned reference valid.
    static const QStringList fields{QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_duty"),
                                    QStringLiteral("u_tele"), QStringLiteral("u_address")};
    return fields;
}

// The columns of the list and the picker.
void StaffColumns(DataGrid* grid)
{
    grid->addColumn(QStringLiteral("u_name"), QStringLiteral("员工姓名"), 90).count(QStringLiteral("合计人数："));
    grid->addColumn(QStringLiteral("u_duty"), QStringLiteral("所任职务"), 90);
    grid->addColumn(QStringLiteral("u_tc"), QStringLiteral("提成比例"), 70).format(kCommissionFormat);
    grid->addColumn(QStringLiteral("u_tele"), QStringLiteral("联系电话"), 110);
    grid->addColumn(QStringLiteral("u_address"), QStringLiteral("联系地址"), 170);
    grid->addColumn(QStringLiteral("u_note"), QStringLiteral("备注"), 150);
    grid->setKeywordFields(KeywordFields());
    grid->setQuery(Staff());
}

// The returned text starts with "where" and is put behind a complete select or handed to the combo
// filler. FillStaffCombo and WithHandlerHint both use it, so the hint counts exactly the staff the
// combo can offer. The coalesce treats a null name like an empty one.
QString ScopeCondition(StaffScope scope)
{
    switch (scope) {
    case StaffScope::Purchase: return QStringLiteral("where u_cg<>0 and coalesce(u_name,'')<>''");
    case StaffScope::Sales: return QStringLiteral("where u_xs<>0 and coalesce(u_name,'')<>''");
    case StaffScope::Stock: return QStringLiteral("where u_kc<>0 and coalesce(u_name,'')<>''");
    }
    return {};
}

// These texts equal the captions of the three check boxes in StaffDialog. WithHandlerHint quotes
// them to tell the user which box to tick, so a caption changed there has to be changed here too.
QString ScopeName(StaffScope scope)
{
    switch (scope) {
    case StaffScope::Purchase: return QStringLiteral("进货管理");
    case StaffScope::Sales: return QStringLiteral("销售管理");
    case StaffScope::Stock: return QStringLiteral("库存管理");
    }
    return {};
}

// After a member was written: the shared list shows him, when it is open.
void RefreshStaff(const QString& code)
{
    Query* q = Staff();
    // With Q_User closed there is no list to bring up to date, for example when a dialog was
    // opened while neither the list nor the picker was showing.
    if (!q->active()) return;
    q->refresh();
    // The cursor is placed by code rather than by name, since the name may be just what was
    // edited.
    if (!code.isEmpty()) q->locate(QStringLiteral("u_sn"), code);
}

} // namespace

void FillStaffCombo(QComboBox* comUser, StaffScope scope)
{
    FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), ScopeCondition(scope), QStringLiteral("新增经办人....."));
}

// The refill callback holds the combo pointer and the scope by value, so it can run long after
// this call has returned. It needs the combo to be alive then.
void ConnectStaffCombo(QComboBox* comUser, StaffScope scope)
{
    ConnectPickerCombo(comUser, [comUser, scope] { FillStaffCombo(comUser, scope); }, PickStaff);
}

// The parent is not used: whichever window asks, the picker run is the one kept in F_User2.
std::optional<PickerChoice> PickStaff(QWidget*)
{
    return ExecPicker(Kept(F_User2));
}

QPushButton* StaffPickerButton(QWidget* parent, QComboBox* comUser, StaffScope scope)
{
    auto* button = PickerButton(parent, QStringLiteral("btnUser"), [parent, comUser, scope] {
        if (auto c = PickStaff(parent)) {
            // The refill has to come before the selection: the chosen member may have been added
            // or renamed inside the picker, and the combo would not yet hold him. When the picker
            // is left without a choice, the combo stays as it was.
            FillStaffCombo(comUser, scope);
            PutPickerChoice(comUser, *c);
        }
    });
    button->hide();
    return button;
}

// ---- list -------------------------------------------------------------------------

TF_User::TF_User(QWidget* parent) : MasterListForm(QStringLiteral("F_User"), QStringLiteral("员工信息"), parent)
{
    btnAdd = MakeButton(this, QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { btnAddClick(); });
    btnModi = MakeButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { btnModiClick(); });
    btnDele = MakeButton(this, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { btnDeleClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });
    btnPrint = MakeButton(this, QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] { btnPrintClick(); });
    btnSearch = MakeButton(this, QStringLiteral("btnSearch"), QStringLiteral("查找"), [this] { btnSearchClick(); });
    btnAll = MakeButton(this, QStringLiteral("btnAll"), QStringLiteral("全部"), [this] { btnAllClick(); });
    // btnQuery, like tkey and cxGrid, belongs to the base form, so it is only connected here and
    // not created.
    connect(btnQuery, &QPushButton::clicked, this, [this] { Guarded([this] { btnQueryClick(); }); });
    StaffColumns(cxGrid);

    // The menu entries call the same handlers as the buttons, so the checks for an empty list sit
    // in the handlers and cover both ways in.
    addMenuItem(QStringLiteral("增加(&U)"), [this] { btnAddClick(); }, QStringLiteral("N1"));
    addMenuItem(QStringLiteral("修改(&V)"), [this] { btnModiClick(); }, QStringLiteral("N2"));
    addMenuItem(QStringLiteral("删除(&W)"), [this] { btnDeleClick(); }, QStringLiteral("N3"));
    addMenuItem({}, {});
    addMenuItem(QStringLiteral("查找(&X)"), [this] { btnSearchClick(); }, QStringLiteral("N4"));
    addMenuItem(QStringLiteral("全部(&Y)"), [this] { btnAllClick(); }, QStringLiteral("N5"));
    addMenuItem(QStringLiteral("打印(&Z)"), [this] { btnPrintClick(); }, QStringLiteral("N6"));
    onRowDoubleClicked([this] { btnModiClick(); });

    arrange({btnAdd, btnModi, btnDele, btnSearch, btnAll, btnPrint, btnExit},
            QStringLiteral("请输入员工的相关信息进行查询："));
    SetButtonKey(this, btnQuery, Qt::Key_F2, [this] { btnQueryClick(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
}

void TF_User::FormActivate()
{
    // A filter may still be set on the shared query, and it would hide rows while the keyword box
    // is empty. It is removed before the query is opened with its full statement.
    Staff()->clearFilter();
    OpenQuery(Staff(), kStaffSql);
    tkey->clear();
    tkey->setFocus();
}

void TF_User::FormClose()
{
    // The picker uses the same query, so the filter of this window must not outlive it.
    Staff()->clearFilter();
    Staff()->close();
}

void TF_User::btnAddClick()
{
    // The result is not needed: on a save the dialog refreshes Q_User itself and moves the cursor
    // to the new member.
    Kept(F_User_Add)->ask();
}

void TF_User::btnModiClick()
{
    if (!hasRows()) return;
    Kept(F_User_Modi)->ask(Staff()->str(QStringLiteral("u_sn")));
}

// Asks the rules twice. CheckStaffDelete runs before the question, so the user is not asked to
// confirm a deletion that is already known to be refused. DeleteStaff can still refuse afterwards,
// and then its reason is shown and the list is left alone.
void TF_User::btnDeleClick()
{
    if (!hasRows()) return;
    // The code is copied before the question is shown, so the member deleted is the one that was
    // checked even if the cursor moves meanwhile.
    const QString code = Staff()->str(QStringLiteral("u_sn"));
    const auto r = CheckStaffDelete(code);
    if (!r) {
        ShowInfo(r.refusal());
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除当前员工吗？"))) return;
    const auto late = DeleteStaff(code);
    if (!late) {
        ShowInfo(late.refusal());
        return;
    }
    Staff()->refresh();
}

void TF_User::btnPrintClick()
{
    if (!hasRows()) return;
    // Prints the same six fields as the grid, in the same order, from the shared query.
    MasterListReport(QStringLiteral("员工信息"), QStringLiteral("打印日期："),
                     {{QStringLiteral("u_name"), QStringLiteral("员工姓名"), {}},
                      {QStringLiteral("u_duty"), QStringLiteral("职务"), {}},
                      {QStringLiteral("u_tc"), QStringLiteral("提成比例"), QStringLiteral("0.00%")},
                      {QStringLiteral("u_tele"), QStringLiteral("联系电话"), {}},
                      {QStringLiteral("u_address"), QStringLiteral("联系地址"), {}},
                      {QStringLiteral("u_note"), QStringLiteral("备注"), {}}}).preview(Staff(), this);
}

void TF_User::btnSearchClick()
{
    // Leaving the search dialog yields nothing, and then the earlier texts and the present filter
    // stay in force.
    if (const auto s = Kept(F_User_Search)->ask()) {
        strname = s->name.trimmed();
        // The second field of the four-field form is called contact, but here it is captioned and
        // used as the duty.
        strlxr = s->contact.trimmed();
        strtele = s->phone.trimmed();
        straddress = s->address.trimmed();
        runSearchFilter();
    }
}

// Goes through the keyword search with an empty keyword. The texts of the last search dialog are
// not touched.
void TF_User::btnAllClick()
{
    tkey->clear();
    btnQueryClick();
}

void TF_User::btnQueryClick()
{
    cxGrid->filterKeyword(tkey->text().trimmed());
}

// The name text is tried against both u_name and u_jm, the other three against one field each.
// With the name "zs" and the phone "138", a row passes if its name or initials match "zs" or its
// phone matches "138"; the final false asks for any match instead of all of them.
void TF_User::runSearchFilter()
{
    if (strname.isEmpty() && strlxr.isEmpty() && strtele.isEmpty() && straddress.isEmpty()) {
        btnAllClick();
        return;
    }
    // A row shows when it meets any one of the filled fields.
    FilterByConditions(Staff(),
                       {{{QStringLiteral("u_name"), QStringLiteral("u_jm")}, strname},
                        {{QStringLiteral("u_duty")}, strlxr},
                        {{QStringLiteral("u_tele")}, strtele},
                        {{QStringLiteral("u_address")}, straddress}},
                       false);
}

// ---- add and modify ----------------------------------------------------------------

StaffDialog::StaffDialog(bool modify, const QString& instanceName, const QString& caption, QWidget* parent)
    : TForm(instanceName, caption, parent), modify_(modify)
{
    tname = MakeEdit(this, QStringLiteral("tname"), kStaffNameMax);
    // Name, duty and note refuse punctuation while typing; phone and address have no such
    // restriction.
    RefusePunctuation(tname);
    tduty = MakeEdit(this, QStringLiteral("tduty"), kStaffDutyMax);
    RefusePunctuation(tduty);
    // The number is passed on as typed, without dividing by 100: 5 is read and stored as 5 and
    // means 5%, as the hint beside the field says.
    ttc = new CurrencyEdit(this, QStringLiteral("ttc"));
    ttc->setDecimalPlaces(2);
    ttc->setTypedLength(5);
    ttc->setDisplayFormat(QStringLiteral("0.00%"));
    ttele = MakeEdit(this, QStringLiteral("ttele"), kStaffPhoneMax);
    taddress = MakeEdit(this, QStringLiteral("taddress"), kStaffAddressMax);
    tnote = MakeEdit(this, QStringLiteral("tnote"), kStaffNoteMax);
    RefusePunctuation(tnote);
    chkCg = new QCheckBox(QStringLiteral("进货管理"), this);
    chkCg->setObjectName(QStringLiteral("chkCg"));
    chkXs = new QCheckBox(QStringLiteral("销售管理"), this);
    chkXs->setObjectName(QStringLiteral("chkXs"));
    chkKc = new QCheckBox(QStringLiteral("库存管理"), this);
    chkKc->setObjectName(QStringLiteral("chkKc"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    AddField(grid, 0, 0, QStringLiteral("员工姓名："), tname);
    AddField(grid, 0, 1, QStringLiteral("所任职务："), tduty);
    // The commission field and its hint are wrapped in one widget so that they take up a single
    // field of the grid. Adding ttc to this row's layout also makes the wrapper its parent.
    auto* tc = new QWidget(this);
    auto* tcRow = new QHBoxLayout(tc);
    tcRow->setContentsMargins(0, 0, 0, 0);
    tcRow->addWidget(ttc);
    tcRow->addWidget(MakeLabel(tc, QStringLiteral("（例如,输入5\n表示提成5%）")));
    AddField(grid, 1, 0, QStringLiteral("提成比例："), tc);
    AddField(grid, 1, 1, QStringLiteral("联系电话："), ttele);
    AddField(grid, 2, 0, QStringLiteral("联系地址："), taddress, 2);
    AddField(grid, 3, 0, QStringLiteral("备        注："), tnote, 2);
    auto* scopes = new QWidget(this);
    auto* scopeRow = new QHBoxLayout(scopes);
    scopeRow->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* c : {chkCg, chkXs, chkKc}) scopeRow->addWidget(c);
    scopeRow->addStretch(1);
    AddField(grid, 4, 0, QStringLiteral("业务权限："), scopes, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    setMinimumWidth(520);
}

// Prepares the dialog for one opening. The object can be shown again, so the saved code and the
// state of the OK button left by the previous opening are reset first. Adding starts with empty
// fields; modifying loads one member by code.
void StaffDialog::FormActivate()
{
    savedCode_.clear();
    btnOK->setEnabled(true);
    if (!modify_) {
        for (QLineEdit* e : {tname, tduty, ttele, taddress, tnote}) e->clear();
        ttc->setValue(Money());
        // A new member starts with all three scopes ticked and is thus offered as handler
        // everywhere unless the user unticks one.
        for (QCheckBox* c : {chkCg, chkXs, chkKc}) c->setChecked(true);
        tname->setFocus();
        return;
    }
    editing_ = requested_;
    // Without a requested code the current row of Q_User is taken, but only when the query is open
    // and has a current row.
    if (editing_.isEmpty() && Staff()->active() && Staff()->recNo() >= 0) editing_ = Staff()->str(QStringLiteral("u_sn"));
    // The row is read again from the table through a query of its own, which gives the present
    // values and leaves the cursor of the shared list where it is.
    Query row(QStringLiteral("StaffRow"));
    row.setSql(QStringLiteral("select * from kzm_user where u_sn=? order by id limit 1"), {editing_});
    row.open();
    // The member may be gone by now, or no code was found at all. Clearing editing_ and disabling
    // OK keeps the dialog from saving over nothing.
    if (row.isEmpty()) {
        editing_.clear();
        btnOK->setEnabled(false);
        return;
    }
    tname->setText(row.str(QStringLiteral("u_name")));
    tduty->setText(row.str(QStringLiteral("u_duty")));
    ttc->setValue(row.money(QStringLiteral("u_tc")));
    ttele->setText(row.str(QStringLiteral("u_tele")));
    taddress->setText(row.str(QStringLiteral("u_address")));
    tnote->setText(row.str(QStringLiteral("u_note")));
    chkCg->setChecked(row.field(QStringLiteral("u_cg")).asBoolean());
    chkXs->setChecked(row.field(QStringLiteral("u_xs")).asBoolean());
    chkKc->setChecked(row.field(QStringLiteral("u_kc")).asBoolean());
    tname->setFocus();
}

void StaffDialog::FormClose()
{
    // Forgetting the request makes an opening that does not come through ask() fall back to the
    // current row instead of the member asked for earlier.
    requested_.clear();
}

// Sets the request before exec(), because FormActivate reads it while the dialog is being shown.
// In modify mode the result is empty even after a successful save, since only adding fills
// savedCode_.
std::optional<QString> StaffDialog::ask(const QString& staffCode)
{
    // The dialog can be destroyed while exec() runs; its members must not be touched after that,
    // so the guarded pointer is tested first.
    const QPointer<StaffDialog> self = this;
    requested_ = modify_ ? staffCode : QString();
    exec();
    if (!self) return std::nullopt;
    // Taking the code out also clears it, so a later call cannot return it a second time.
    QString code = std::exchange(savedCode_, QString());
    if (code.isEmpty()) return std::nullopt;
    return code;
}

// Passes the texts as typed; trimming and checking are left to the rules behind AddStaff and
// ModifyStaff.
StaffInput StaffDialog::input() const
{
    StaffInput in;
    in.name = tname->text();
    in.duty = tduty->text();
    in.commission = ttc->value();
    in.phone = ttele->text();
    in.address = taddress->text();
    in.note = tnote->text();
    in.purchase = chkCg->isChecked();
    in.sales = chkXs->isChecked();
    in.stock = chkKc->isChecked();
    return in;
}

void StaffDialog::btnOKClick()
{
    // The method is public and can be reached without a click on the button, so the disabled state
    // is honoured here as well.
    if (!btnOK->isEnabled()) return;
    QString code = editing_;
    if (modify_) {
        // A refusal returns before anything is closed, so the user keeps his entries and can
        // correct them.
        const auto r = ModifyStaff(editing_, input());
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
    } else {
        const auto r = AddStaff(input());
        if (!r) {
            ShowInfo(r.refusal());
            return;
        }
        savedCode_ = code = *r;
    }
    // Refreshing comes before closing, so the opener already finds the written member under the
    // cursor.
    RefreshStaff(code);
    closeWithoutAsking();
}

TF_User_Add::TF_User_Add(QWidget* parent) : StaffDialog(false, QStringLiteral("F_User_Add"), QStringLiteral("增加员工"), parent)
{
}

TF_User_Modi::TF_User_Modi(QWidget* parent)
    : StaffDialog(true, QStringLiteral("F_User_Modi"), QStringLiteral("修改员工"), parent)
{
}

// ---- search ---------------------------------------------------------------------------

TF_User_Search::TF_User_Search(QWidget* parent)
    : FourFieldSearchForm(QStringLiteral("F_User_Search"), QStringLiteral("员工查询"), parent,
                          {{QStringLiteral("员工姓名："), 64},
                           {QStringLiteral("所任职务："), 16},
                           {QStringLiteral("联系电话："), 32},
                           {QStringLiteral("联系地址："), 64}})
{
}


// ---- picker ----------------------------------------------------------------------------

TF_User2::TF_User2(QWidget* parent) : TForm(QStringLiteral("F_User2"), QStringLiteral("选择经办人"), parent)
{
    tkey = MakeEdit(this, QStringLiteral("tkey"), 64);
    RefusePunctuation(tkey);
    // These lambdas read cxGrid only when they run, and the grid is created further down. Nothing
    // in between may change the text of tkey.
    btnQuery = MakeButton(this, QStringLiteral("btnQuery"), QStringLiteral("查询"),
                          [this] { cxGrid->filterKeyword(tkey->text().trimmed()); });
    // The list narrows with each change of the text; the button merely applies the same filter
    // again.
    connect(tkey, &QLineEdit::textChanged, this,
            [this](const QString& t) { Guarded([this, t] { cxGrid->filterKeyword(t.trimmed()); }); });
    cxGrid = new DataGrid(this, QStringLiteral("cxGrid"));
    StaffColumns(cxGrid);
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOKClick(); }); });
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    btnAdd = KeyButton(this, QStringLiteral("btnAdd"), QStringLiteral("添加"), Qt::Key_F8, [this] { btnAddClick(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });

    auto* search = new QHBoxLayout;
    search->addWidget(MakeLabel(this, QStringLiteral("请输入员工信息查询：")));
    search->addWidget(tkey, 1);
    search->addWidget(btnQuery);
    auto* bar = new QHBoxLayout;
    bar->addWidget(btnAdd);
    bar->addWidget(btnModi);
    bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(cxGrid, 1);
    layout->addLayout(bar);
    resize(720, 420);

}

void TF_User2::FormActivate()
{
    // Drops whatever filter is left on the shared query, so the picker starts with the full staff.
    Staff()->clearFilter();
    OpenQuery(Staff(), kStaffSql);
    tkey->clear();
    tkey->setFocus();
}

void TF_User2::FormClose()
{
    Staff()->clearFilter();
    Staff()->close();
}

// Copies name and code out of the current row before closing, because FormClose closes the query
// they come from. With no current row a choice of two empty texts is still set, which differs from
// leaving the picker, where this method does not run.
void TF_User2::btnOKClick()
{
    PickerChoice choice;
    if (Staff()->active() && Staff()->recNo() >= 0)
        choice = {Staff()->str(QStringLiteral("u_name")), Staff()->str(QStringLiteral("u_sn"))};
    this->choice = choice;
    closeWithoutAsking();
}

void TF_User2::btnAddClick()
{
    // The dialog leaves the cursor on the new member, so confirming the picker right afterwards
    // chooses him.
    Kept(F_User_Add)->ask();
}

void TF_User2::btnModiClick()
{
    if (!Staff()->active() || Staff()->isEmpty()) return;
    Kept(F_User_Modi)->ask(Staff()->str(QStringLiteral("u_sn")));
}

QString WithHandlerHint(const QString& refusal, StaffScope scope)
{
    // Only the beginning of the message is compared, so its closing punctuation does not matter.
    if (!refusal.startsWith(QStringLiteral("请选择经办人"))) return refusal;
    // Example: three members exist but none has u_cg set. For Purchase the count is 0 and the hint
    // naming 进货管理 is added; with one such member the refusal stays as it is, because the combo has
    // somebody to offer.
    if (QueryInt(QStringLiteral("select count(*) from kzm_user ") + ScopeCondition(scope)) > 0) return refusal;
    return refusal + QStringLiteral("\n\n还没有可选的经办人：请到“系统设置 → 员工设置”中增加员工，并勾选“") +
           ScopeName(scope) + QStringLiteral("”；也可以在经办人列表中选择“新增经办人.....”。");
}

} // namespace masterdata
