/*
 * Shows one staff member at a time with his documents, their lines, four totals, a note and a
 * diary. Opening the window reads the staff lookup and selects its first row; selecting copies the
 * person's code into staffSn_, fills the labels and opens his documents, and the focused document
 * in turn opens its lines. Note and diary are read when their tab is entered, so selecting a
 * person also goes back to the documents tab. The diary dialogs share one body, and the id in the
 * request decides between adding and changing. After a dialog closes the diary is read again.
 */
#include "daily/ywygl.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "daily/engine/ywygl_query.h"
#include "inventory/documentpreview.h"
#include "masterdata/user.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/statsframe.h"

#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "daily/engine/namespace.h"

namespace daily {

// A QPointer turns null when its window is destroyed, so these globals do not keep the address of
// a window that is gone.
QPointer<TF_Ywygl> F_Ywygl;
QPointer<TF_Ywyrz_Add> F_Ywyrz_Add;
QPointer<TF_Ywyrz_Modi> F_Ywyrz_Modi;

namespace {

// The values are tab indexes and must follow the order of the addTab calls in the constructor:
// documents 0, diary 1. Swapping the tabs without swapping these would load the diary on the wrong
// page.
enum SalespersonTab { SalespersonDocumentsTab, SalespersonDiaryTab };

// Adding the content to the box's layout makes the box its parent, whatever parent it was created
// with. The grids made on the page therefore belong to their boxes afterwards.
QGroupBox* Boxed(QWidget* parent, const QString& title, QWidget* content)
{
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(content);
    return box;
}

} // namespace

TF_Ywygl::TF_Ywygl(QWidget* parent) : TForm(QStringLiteral("F_Ywygl"), QStringLiteral("业务员管理"), parent)
{
    tkey = MakeEdit(this, QStringLiteral("tkey"), 32);
    RefusePunctuation(tkey);
    // textEdited fires for typing but not for clear() or setText(), so emptying the field in
    // FormActivate does not pop up the lookup.
    connect(tkey, &QLineEdit::textEdited, this, [this] { Guarded([this] { tkeyKeyUp(); }); });
    // Brings up the lookup with the filter as it stands; the filtering itself happens while
    // typing, in tkeyKeyUp.
    btnSearch = MakeButton(this, QStringLiteral("btnSearch"), QStringLiteral("查询"), [this] {
        RzPanel_Ywy->show();
        cxGridYwyView->setFocus();
    });
    btnYwygl = MakeButton(this, QStringLiteral("btnYwygl"), QStringLiteral("业务员管理"),
                          [this] { Guarded([this] { btnYwyglClick(); }); });
    PopupMenu_Yj = new QMenu(this);
    PopupMenu_Yj->setObjectName(QStringLiteral("PopupMenu_Yj"));
    btnYCg = PopupMenu_Yj->addAction(QStringLiteral("采购业绩 (&Y)"), this, [this] { Guarded([this] { btnYCgClick(); }); });
    btnYCg->setObjectName(QStringLiteral("btnYCg"));
    btnYXs = PopupMenu_Yj->addAction(QStringLiteral("销售业绩(&Z)"), this, [this] { Guarded([this] { btnYXsClick(); }); });
    btnYXs->setObjectName(QStringLiteral("btnYXs"));
    btnYwyyj = MenuButton(this, QStringLiteral("btnYwyyj"), QStringLiteral("业务员业绩"), PopupMenu_Yj);
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), [this] { close(); });

    // The person shown and his totals.
    auto* info = new QGroupBox(QStringLiteral("业务员信息"), this);
    auto* ig = new QGridLayout(info);
    u_name = AddInfo(ig, 0, 0, QStringLiteral("员工姓名："), QStringLiteral("u_name"));
    u_duty = AddInfo(ig, 0, 1, QStringLiteral("员工职务："), QStringLiteral("u_duty"));
    u_tele = AddInfo(ig, 0, 2, QStringLiteral("联系电话："), QStringLiteral("u_tele"));
    u_address = AddInfo(ig, 0, 3, QStringLiteral("联系地址："), QStringLiteral("u_address"));
    cgje = AddInfo(ig, 1, 0, QStringLiteral("采购金额："), QStringLiteral("cgje"));
    wfyf = AddInfo(ig, 1, 1, QStringLiteral("我方已付："), QStringLiteral("wfyf"));
    xsje = AddInfo(ig, 1, 2, QStringLiteral("销售金额："), QStringLiteral("xsje"));
    khyf = AddInfo(ig, 1, 3, QStringLiteral("客户已付："), QStringLiteral("khyf"));
    for (QLabel* l : {u_name, u_duty, u_tele, u_address}) SetRole(l, QStringLiteral("info"));
    for (QLabel* l : {cgje, wfyf, xsje, khyf}) {
        SetRole(l, QStringLiteral("alert"));
        l->setMinimumWidth(110);
    }
    // Columns 1, 3, 5 and 7 share the spare width; the even ones keep to the width of their
    // content.
    for (int c = 1; c < 8; c += 2) ig->setColumnStretch(c, 1);

    // The staff lookup.
    RzPanel_Ywy = new QFrame(this);
    RzPanel_Ywy->setObjectName(QStringLiteral("RzPanel_Ywy"));
    RzPanel_Ywy->setFrameShape(QFrame::StyledPanel);
    cxGridYwyView = new DataGrid(RzPanel_Ywy, QStringLiteral("cxGridYwyView"));
    cxGridYwyView->addColumn(QStringLiteral("u_name"), QStringLiteral("员工姓名"), 110);
    cxGridYwyView->addColumn(QStringLiteral("u_duty"), QStringLiteral("职务"), 100);
    cxGridYwyView->addColumn(QStringLiteral("u_tele"), QStringLiteral("联系电话"), 120);
    cxGridYwyView->addColumn(QStringLiteral("u_address"), QStringLiteral("联系地址"), 260);
    // u_jm and u_sn are searched although the grid has no column for them, so a row can match the
    // typed text without showing why. The staff statement has to deliver both fields.
    cxGridYwyView->setKeywordFields({QStringLiteral("u_name"), QStringLiteral("u_jm"), QStringLiteral("u_sn")});
    cxGridYwyView->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_User")));
    connect(cxGridYwyView, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { selectStaff(); }); });
    // Reads the visibility at the moment it is called, not now. Both lookup buttons get it because
    // Escape is also bound to closing the whole window further down.
    const auto panelShown = [this] { return RzPanel_Ywy->isVisible(); };
    btnGhs1OK = KeyButton(this, QStringLiteral("btnGhs1OK"), QStringLiteral("确定"), Qt::Key_F5, panelShown,
                          [this] { selectStaff(); });
    btnGhs1Exit = KeyButton(this, QStringLiteral("btnGhs1Exit"), QStringLiteral("退出"), Qt::Key_Escape, panelShown,
                            [this] { RzPanel_Ywy->hide(); });
    auto* pl = new QVBoxLayout(RzPanel_Ywy);
    pl->setContentsMargins(4, 4, 4, 4);
    pl->addWidget(cxGridYwyView, 1);
    pl->addLayout(ButtonBar({btnGhs1OK, btnGhs1Exit}));
    // A child widget would otherwise appear together with the window. Typing or the search button
    // shows the panel, and selectStaff hides it again.
    RzPanel_Ywy->hide();

    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->addTab(buildDocumentsTab(), QStringLiteral("单据记录"));
    cxPage->addTab(buildDiaryTab(), QStringLiteral("备注/日志"));
    // currentChanged fires on a real change of tab, so note and diary are read at each entry and
    // not while the tab stays open. That is why selectStaff has to leave the diary tab: the next
    // visit then loads the new person's entries.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == SalespersonDiaryTab) Guarded([this] { enterDiaryTab(); });
    });

    auto* top = new QHBoxLayout;
    top->addWidget(MakeLabel(this, QStringLiteral("输入业务员姓名：")));
    top->addWidget(tkey);
    top->addWidget(btnSearch);
    top->addStretch(1);
    top->addWidget(btnYwygl);
    top->addWidget(btnYwyyj);
    top->addWidget(btnExit);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(info);
    // While the lookup is visible it shares the height 2 to 3 with the tabs; hidden, it takes no
    // space and the tabs get all of it.
    l->addWidget(RzPanel_Ywy, 2);
    l->addWidget(cxPage, 3);

    bindKey(Qt::Key_Escape, [this] { close(); });
    resize(1000, 660);
}

QWidget* TF_Ywygl::buildDocumentsTab()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("cxTab1"));
    cxGrid11View = new DataGrid(page, QStringLiteral("cxGrid11View"));
    cxGrid11View->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："));
    cxGrid11View->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库名称"), 100);
    cxGrid11View->addColumn(QStringLiteral("yfje"), QStringLiteral("应付金额"), 110).yuan().sum();
    cxGrid11View->addColumn(QStringLiteral("sfje"), QStringLiteral("实付金额"), 110).yuan().sum();
    cxGrid11View->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 80);
    cxGrid11View->addColumn(QStringLiteral("zflx"), QStringLiteral("单据类型"), 90);
    cxGrid11View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Ywygl1")));
    // The upper grid drives the lower one: moving to another document replaces the lines shown
    // below.
    connect(cxGrid11View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { showLines(); }); });
    connect(cxGrid11View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { previewDocument(); }); });
    barPopupMenu = new QMenu(this);
    barPopupMenu->setObjectName(QStringLiteral("barPopupMenu"));
    btnChaKan = barPopupMenu->addAction(QStringLiteral("查看单据(&Z)"), this, [this] { Guarded([this] { previewDocument(); }); });
    btnChaKan->setObjectName(QStringLiteral("btnChaKan"));
    // Without this policy Qt does not emit customContextMenuRequested and the menu below would not
    // open.
    cxGrid11View->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives relative to the grid while popup() expects screen coordinates, hence the
    // mapping.
    connect(cxGrid11View, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { barPopupMenu->popup(cxGrid11View->mapToGlobal(p)); });

    cxGrid12View = new DataGrid(page, QStringLiteral("cxGrid12View"));
    cxGrid12View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGrid12View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    cxGrid12View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid12View->addColumn(QStringLiteral("dj"), QStringLiteral("单价"), 90).yuan();
    cxGrid12View->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid12View->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 100).yuan().sum();
    cxGrid12View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Ywygl2")));

    auto* split = new QSplitter(Qt::Vertical, page);
    split->addWidget(Boxed(split, QStringLiteral("采购/销售情况"), cxGrid11View));
    split->addWidget(Boxed(split, QStringLiteral("详细内容"), cxGrid12View));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* l = new QVBoxLayout(page);
    l->addWidget(split);
    return page;
}

// Builds the note box above the diary, sharing the height 1 to 2. The note is written when its
// save button is pressed; diary entries are changed through the dialogs and not in the grid.
QWidget* TF_Ywygl::buildDiaryTab()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("cxTab2"));
    tnote = new QPlainTextEdit(page);
    tnote->setObjectName(QStringLiteral("tnote"));
    btnSave = MakeButton(page, QStringLiteral("btnSave"), QStringLiteral("保存"), [this] { Guarded([this] { btnSaveClick(); }); });
    auto* noteBox = new QGroupBox(QStringLiteral("备注"), page);
    auto* nl = new QVBoxLayout(noteBox);
    nl->addWidget(tnote, 1);
    nl->addLayout(ButtonBar({btnSave}));

    cxGrid21View = new DataGrid(page, QStringLiteral("cxGrid21View"));
    cxGrid21View->addColumn(QStringLiteral("rz_rq"), QStringLiteral("日期"), 100).count(QStringLiteral("记录数："));
    cxGrid21View->addColumn(QStringLiteral("rz_note"), QStringLiteral("内容"), 520);
    cxGrid21View->setQuery(F_DataModule->ownQuery(this, QStringLiteral("Q_Ywyrz")));
    connect(cxGrid21View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });
    btnAdd = MakeButton(page, QStringLiteral("btnAdd"), QStringLiteral("增加"), [this] { Guarded([this] { btnAddClick(); }); });
    btnModi = MakeButton(page, QStringLiteral("btnModi"), QStringLiteral("修改"), [this] { Guarded([this] { btnModiClick(); }); });
    btnDele = MakeButton(page, QStringLiteral("btnDele"), QStringLiteral("删除"), [this] { Guarded([this] { btnDeleClick(); }); });
    auto* diaryBox = new QGroupBox(QStringLiteral("日志"), page);
    auto* dl = new QVBoxLayout(diaryBox);
    dl->addWidget(cxGrid21View, 1);
    dl->addLayout(ButtonBar({btnAdd, btnModi, btnDele}));

    auto* l = new QVBoxLayout(page);
    l->addWidget(noteBox, 1);
    l->addWidget(diaryBox, 2);
    return page;
}

// Starts from a blank view at each activation. The keyword filter is lifted before the staff are
// opened, so a filter left from the last use cannot narrow the list from which the first person is
// taken.
void TF_Ywygl::FormActivate()
{
    cxPage->setCurrentIndex(SalespersonDocumentsTab);
    tkey->clear();
    for (QLabel* label : {u_name, u_duty, u_tele, u_address, cgje, wfyf, xsje, khyf}) label->clear();
    tnote->clear();
    // With no staff in the books the code stays empty, and btnSaveClick and btnAddClick then
    // return without doing anything.
    staffSn_.clear();
    cxGridYwyView->filterKeyword(QString());
    OpenStatement(cxGridYwyView->query(), NamedStaffSql());
    for (DataGrid* g : {cxGrid11View, cxGrid12View}) ApplyDecimalFormats(g);
    // Without a person selectStaff is not reached, so documents and lines are closed here;
    // otherwise rows from an earlier activation could remain.
    if (cxGridYwyView->query()->isEmpty()) {
        cxGrid11View->query()->close();
        cxGrid12View->query()->close();
        return;
    }
    cxGridYwyView->query()->first();
    selectStaff();
}

void TF_Ywygl::FormClose()
{
    for (DataGrid* g : {cxGridYwyView, cxGrid11View, cxGrid12View, cxGrid21View}) g->query()->close();
}

// Opens the lookup again if its query was closed, since the filter needs rows to work on.
// Filtering alone does not change the person shown; that takes selectStaff.
void TF_Ywygl::tkeyKeyUp()
{
    RzPanel_Ywy->show();
    if (!cxGridYwyView->query()->active()) OpenStatement(cxGridYwyView->query(), NamedStaffSql());
    cxGridYwyView->filterKeyword(tkey->text().trimmed());
}

// Makes the focused lookup row the person shown. The tab is switched and the panel hidden even
// when no row matches; in that case the person shown before stays with his code and labels.
void TF_Ywygl::selectStaff()
{
    Query* staff = cxGridYwyView->query();
    cxPage->setCurrentIndex(SalespersonDocumentsTab);
    RzPanel_Ywy->hide();
    if (!HasRow(staff)) return;
    staffSn_ = staff->str(QStringLiteral("u_sn"));
    u_name->setText(staff->str(QStringLiteral("u_name")));
    u_duty->setText(staff->str(QStringLiteral("u_duty")));
    u_tele->setText(staff->str(QStringLiteral("u_tele")));
    u_address->setText(staff->str(QStringLiteral("u_address")));
    // fillDocuments returns early for a person without documents, so the totals are set to 0
    // first. Without this the previous person's amounts would stay beside the new name.
    for (QLabel* label : {cgje, wfyf, xsje, khyf}) label->setText(QStringLiteral("0"));
    fillDocuments();
}

void TF_Ywygl::fillDocuments()
{
    Query* docs = cxGrid11View->query();
    docs->setSqlInTurn(SalespersonDocumentsSql(staffSn_));
    docs->open();
    // Closed before the check for an empty list, so a person without documents does not keep the
    // lines of someone else's document.
    cxGrid12View->query()->close();
    if (docs->isEmpty()) return;
    showLines();
    // The totals are taken from the rows just opened for the grid, so they cover the same
    // documents as the list.
    const SalespersonTotals t = SalespersonTotalsOf(*docs);
    cgje->setText(TotalLabelText(t.purchases));
    wfyf->setText(TotalLabelText(t.paidByUs));
    xsje->setText(TotalLabelText(t.sales));
    khyf->setText(TotalLabelText(t.paidByCustomer));
}

// An empty statement stands for no lines, either because no document is in focus or because the
// rules give no statement for its number. Both cases close the lower grid.
void TF_Ywygl::showLines()
{
    Query* docs = cxGrid11View->query();
    const SqlText lines = HasRow(docs) ? SalespersonDocumentLinesSql(docs->str(QStringLiteral("djh"))) : SqlText{};
    if (lines.sql.isEmpty())
        cxGrid12View->query()->close();
    else
        OpenStatement(cxGrid12View->query(), lines);
}

void TF_Ywygl::previewDocument()
{
    Query* docs = cxGrid11View->query();
    // Double click and menu both end here, and either can come without a usable row, for instance
    // on an empty list.
    if (cxPage->currentIndex() != SalespersonDocumentsTab || !HasRow(docs)) return;
    inventory::PreviewDocument(docs->str(QStringLiteral("djh")), this,
                               {docs->str(QStringLiteral("ck_name")), QString(), docs->str(QStringLiteral("u_name"))});
}

void TF_Ywygl::enterDiaryTab()
{
    tnote->setPlainText(StaffNote(staffSn_));
    reopenDiary();
}

// Reopening replaces the rows, so the id in focus is read first and looked up afterwards. With
// entry 17 in focus the list is read again and 17 is located; 0 means there was no row, and the
// search is skipped.
void TF_Ywygl::reopenDiary()
{
    Query* diary = cxGrid21View->query();
    const qint64 at = HasRow(diary) ? diary->field(QStringLiteral("id")).asInt64() : 0;
    OpenStatement(diary, SalespersonDiarySql(staffSn_));
    if (at) diary->locate(QStringLiteral("id"), at);
}

void TF_Ywygl::btnSaveClick()
{
    if (staffSn_.isEmpty()) return;
    SaveStaffNote(staffSn_, tnote->toPlainText());
}

void TF_Ywygl::btnAddClick()
{
    if (staffSn_.isEmpty()) return;
    // Id 0 marks a new entry. The diary is read again even after a cancel, and the move to the
    // last row follows a successful save.
    const bool saved = Kept(F_Ywyrz_Add)->run({staffSn_, 0, {}});
    reopenDiary();
    if (saved) cxGrid21View->query()->last();
}

// Passes the row's id and its present date and text, which the dialog shows as starting values.
// The result of run is not needed: reopenDiary finds the same entry by its id whether it was saved
// or left.
void TF_Ywygl::btnModiClick()
{
    Query* diary = cxGrid21View->query();
    if (!HasRow(diary)) return;
    Kept(F_Ywyrz_Modi)
        ->run({staffSn_, diary->field(QStringLiteral("id")).asInt64(),
               {diary->str(QStringLiteral("rz_rq")), diary->str(QStringLiteral("rz_note"))}});
    reopenDiary();
}

void TF_Ywygl::btnDeleClick()
{
    Query* diary = cxGrid21View->query();
    if (!HasRow(diary)) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该日志信息吗？"))) return;
    DeleteDiaryEntry(diary->field(QStringLiteral("id")).asInt64());
    reopenDiary();
}

// selectStaff is not called here, so the labels keep the text they had even if the person's
// details were edited, until he is chosen again.
void TF_Ywygl::btnYwyglClick()
{
    Kept(masterdata::F_User)->exec();
    // The staff may have changed: the lookup reads them again, the person shown stays.
    Query* staff = cxGridYwyView->query();
    OpenStatement(staff, NamedStaffSql());
    staff->locate(QStringLiteral("u_sn"), staffSn_);
}

void TF_Ywygl::btnYCgClick()
{
    // Calling an empty std::function throws, hence the test. The statistics receive the name on
    // the label, not the staff code.
    if (openPurchaseStats) openPurchaseStats(this, {u_name->text()});
}

void TF_Ywygl::btnYXsClick()
{
    if (openSalesStats) openSalesStats(this, {u_name->text()});
}

TF_Ywyrz_Edit::TF_Ywyrz_Edit(const QString& instanceName, QWidget* parent)
    : TForm(instanceName, QStringLiteral("业务员日志"), parent)
{
    tdate = MakeDateEdit(this, QStringLiteral("tdate"));
    tnote = new QPlainTextEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOkClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* box = new QGroupBox(QStringLiteral("日志内容"), this);
    auto* bl = new QVBoxLayout(box);
    bl->addWidget(tnote);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(MakeLabel(this, QStringLiteral("日志日期：")));
    dateRow->addWidget(tdate);
    dateRow->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(dateRow);
    l->addWidget(box, 1);
    l->addLayout(ButtonBar({btnOk, btnExit}));
    resize(460, 320);
}

// The two dialogs differ in nothing but their instance name; whether an entry is added or changed
// follows from the request passed to run.
TF_Ywyrz_Add::TF_Ywyrz_Add(QWidget* parent) : TF_Ywyrz_Edit(QStringLiteral("F_Ywyrz_Add"), parent) {}
TF_Ywyrz_Modi::TF_Ywyrz_Modi(QWidget* parent) : TF_Ywyrz_Edit(QStringLiteral("F_Ywyrz_Modi"), parent) {}

// The request is stored before exec because FormActivate fills the fields from it. saved_ is reset
// since the same dialog can be run again, and an earlier success would otherwise be reported for a
// run that was cancelled.
bool TF_Ywyrz_Edit::run(const DiaryRequest& request)
{
    request_ = request;
    saved_ = false;
    exec();
    return saved_;
}

void TF_Ywyrz_Edit::FormActivate()
{
    if (request_.id) {
        // The stored date must read like 2024-03-05; other shapes give an invalid QDate.
        // btnOkClick writes the same form back.
        tdate->setDate(QDate::fromString(request_.current.date, QStringLiteral("yyyy-MM-dd")));
        tnote->setPlainText(request_.current.text);
    } else {
        tdate->setDate(QDate::currentDate());
        tnote->clear();
    }
    tnote->setFocus();
}

void TF_Ywyrz_Edit::btnOkClick()
{
    const DiaryEntry entry{tdate->date().toString(QStringLiteral("yyyy-MM-dd")), tnote->toPlainText()};
    // An empty refusal means the entry was stored. Otherwise the reason is shown and the dialog
    // stays open with the typed text, leaving saved_ false.
    const QString refusal = request_.id ? ModifyDiaryEntry(request_.id, entry).refusal()
                                        : AddDiaryEntry(request_.staffSn, entry).refusal();
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    saved_ = true;
    closeWithoutAsking();
}

} // namespace daily
