/*
 * Holds the common parts of the customer and supplier accounts pages: a pop-up partner picker, the
 * bars, grids and menus of a page, a goods keyword dialog and a tab with one partner's documents.
 * The side, customer or supplier, selects names, texts and the database table. Typing in a page's
 * partner box shows the picker, confirming a row hands code and name back to the page, and the
 * page puts the name in the box and searches. A page builds its bar with periodBar, passes it to
 * listPage, and only then adds list tools or the owing-only box.
 */
#include "masterdata/accountspage.h"

#include "core/datamodule.h"
#include "core/money.h"
#include "core/query.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/partnerpanel.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// What the picker of each side is named and captioned.
struct PickerNames {
    // All but the last are internal names; nameCaption is the heading of the partner name column.
    QString panel, grid, ok, modify, exit, query, nameCaption;
};

PickerNames PickerNamesOf(PartnerSide side)
{
    if (IsCustomer(side))
        return {QStringLiteral("RzPanelKh"), QStringLiteral("cxGridKh1View"), QStringLiteral("btnKhOK"),
                QStringLiteral("btnKhModi"), QStringLiteral("btnKhExit"), QStringLiteral("Q_Khxx"),
                QStringLiteral("客户名称")};
    return {QStringLiteral("RzPanel_Ghs1"), QStringLiteral("cxGrid2Ghs"), QStringLiteral("btnGhs1OK"),
            QStringLiteral("btnGhs1Modi"), QStringLiteral("btnGhs1Exit"), QStringLiteral("Q_Ghsxx"),
            QStringLiteral("供货商名称")};
}

} // namespace

// Builds the picker hidden and with its query closed; showFor opens the query when the picker is
// first needed.
AccountsPicker::AccountsPicker(PartnerSide side, QWidget* parent) : QFrame(parent), side_(side)
{
    const PickerNames names = PickerNamesOf(side);
    const PartnerTexts& p = PartnerOf(side);
    setObjectName(names.panel);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // Table and column names come from the texts of the side, so one statement serves customers
    // and suppliers. Only partners whose forbid column is 0 are offered. The jm column is selected
    // for the keyword search, though the grid does not show it.
    partners_ = new Query(names.query,
                          QStringLiteral("select %1, %2, %3, %4, %5, %6 from %7 where %8=0 order by id")
                              .arg(p.sn, p.name, p.jm, p.lxr, p.tele, p.address, p.table, p.forbid),
                          kMainConnection, this);
    grid_ = new DataGrid(this, names.grid);
    grid_->addColumn(p.sn, QStringLiteral("编号"), 70);
    grid_->addColumn(p.name, names.nameCaption, 150);
    grid_->addColumn(p.lxr, QStringLiteral("联系人"), 70);
    grid_->addColumn(p.tele, QStringLiteral("联系电话"), 100);
    grid_->addColumn(p.address, QStringLiteral("联系地址"), 150);
    grid_->setKeywordFields({p.name, p.jm});
    grid_->setQuery(partners_);
    connect(grid_, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { confirm(); }); });
    auto* ok = MakeButton(this, names.ok, QStringLiteral("确定(F5)"), [this] { Guarded([this] { confirm(); }); });
    auto* modi = MakeButton(this, names.modify, QStringLiteral("修改(F9)"), [this] { Guarded([this] { modify(); }); });
    auto* exit = MakeButton(this, names.exit, QStringLiteral("退出(Esc)"), [this] { hide(); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(grid_, 1);
    l->addLayout(ButtonBar({ok, modi, exit}));
    resize(600, 300);
    hide();
}

// Places the picker under the box of the given page and remembers both for confirm(). One picker
// can serve several pages, moving from parent to parent.
void AccountsPicker::showFor(AccountsPageParts* page, QLineEdit* box, const QString& filter)
{
    QWidget* w = page->pageWidget();
    // The partners are read on first use and again when the picker moves to another page. Further
    // typing on the same page only filters the loaded rows, so a key press costs no query.
    if (!partners_->active())
        partners_->open();
    else if (parentWidget() != w)
        partners_->refresh();
    // Qt hides a widget when its parent changes, so show() further down is needed even if the
    // picker was visible before.
    if (parentWidget() != w) setParent(w);
    page_ = page;
    pageWidget_ = w;
    box_ = box;
    grid_->filterKeyword(filter.trimmed());
    const QPoint at = box->mapTo(w, QPoint(0, box->height() + 2));
    // The width is cut at the right edge of the page: on a page 1000 wide, a box at 500 gives 500,
    // and a box at 100 gives the full 600.
    setGeometry(at.x(), at.y(), std::min(600, w->width() - at.x()), 300);
    show();
    // The picker is a child of the page beside its grids, so it must be raised to lie above them.
    raise();
}

bool AccountsPicker::shownOn(const QWidget* page) const
{
    // Visibility alone would not do, as the picker may be open on another page that shares it.
    return isVisible() && parentWidget() == page;
}

// Passes the chosen partner to the page that opened the picker. Without a current row the picker
// simply stays open.
void AccountsPicker::confirm()
{
    if (!HasRow(grid_) || !pageWidget_ || !box_) return;
    const PartnerTexts& p = PartnerOf(side_);
    const QString code = partners_->str(p.sn);
    const QString name = partners_->str(p.name);
    // Code and name are already copied here, and the picker is gone before partnerChosen starts a
    // search.
    hide();
    page_->partnerChosen(code, name);
}

void AccountsPicker::modify()
{
    if (!HasRow(grid_)) return;
    const QString code = partners_->str(PartnerOf(side_).sn);
    if (IsCustomer(side_))
        Kept(F_Khgl_Modi)->ask(code);
    else
        Kept(F_Ghsgl_Modi)->ask(code);
    // Read again so that the grid shows what was changed in the partner's window.
    partners_->refresh();
}

AccountsPageParts::AccountsPageParts(QWidget* self, AccountsPicker* picker) : self_(self), picker_(picker) {}

// Leaves the code unused and searches by name, through the text of the box. Setting that text from
// code does not emit textEdited, so the picker does not open again.
void AccountsPageParts::partnerChosen(const QString&, const QString& name)
{
    setBoxText(name);
    runSearch();
}

// Builds the row with the period, the optional partner box and the search button. The date fields
// exist from here on; setPeriodDates does nothing before that.
QHBoxLayout* AccountsPageParts::periodBar(const AccountsBarNames& names, PeriodMenuItems items)
{
    auto* bar = new QHBoxLayout;
    from_ = MakeDateEdit(self_, names.from);
    to_ = MakeDateEdit(self_, names.to);
    resetPeriodToThisMonth();
    QPushButton* menu = DatePopup(self_, from_, to_, [this] { runSearch(); }, names.menu, items);
    AddPeriodFields(bar, from_, to_, menu, names.periodCaption);
    // An empty box name means a page without a partner box; boxText() then returns an empty text
    // and setBoxText() does nothing.
    if (!names.box.isEmpty()) {
        partnerBox_ = MakeEdit(self_, names.box);
        partnerBox_->setToolTip(QStringLiteral("回车键开始查询"));
        partnerBox_->setMinimumWidth(160);
        RefusePunctuation(partnerBox_);
        QObject::connect(partnerBox_, &QLineEdit::returnPressed, self_, [this] { Guarded([this] { runSearch(); }); });
        QObject::connect(partnerBox_, &QLineEdit::textEdited, self_,
                         [this](const QString& t) { Guarded([&] { picker_->showFor(this, partnerBox_, t); }); });
        bar->addWidget(MakeLabel(self_, IsCustomer(picker_->side()) ? QStringLiteral("客户：") : QStringLiteral("供货商：")));
        bar->addWidget(partnerBox_);
        // Opens the picker with an empty filter, so it offers all its partners whatever the box
        // holds.
        bar->addWidget(PickerButton(self_, names.picker,
                                    [this] { Guarded([this] { picker_->showFor(this, partnerBox_, {}); }); }));
    }
    bar->addWidget(MakeButton(self_, names.search, QStringLiteral("查询(F2)"), [this] { Guarded([this] { runSearch(); }); }));
    // The stretch must stay the last item of the bar, because owingOnlyBox inserts its check box
    // just before it.
    bar->addStretch(1);
    return bar;
}

QPushButton* AccountsPageParts::toolButton(const QString& name, const QString& caption, std::function<void()> action)
{
    return MakeButton(self_, name, caption, [action] { Guarded(action); });
}

// Sets the layout of the whole page, tools on top, then the bar, then the grid. A Qt widget takes
// only one layout, so this may run once per page.
DataGrid* AccountsPageParts::oneGridBody(const QString& gridName, Query* rows, QHBoxLayout* tools, QHBoxLayout* bar)
{
    auto* grid = new DataGrid(self_, gridName);
    grid->setQuery(rows);
    auto* l = new QVBoxLayout(self_);
    l->addLayout(tools);
    l->addLayout(bar);
    l->addWidget(grid, 1);
    return grid;
}

// Button names are put together from prefix, function and suffix: "btn" with "1" gives btnPrin1,
// btnExport1 and btnExit1. Extra widgets stand between export and exit.
void AccountsPageParts::fillGridTools(QHBoxLayout* tools, DataGrid* grid, const QString& prefix, const QString& n,
                                      std::function<void()> print, const QList<QWidget*>& extra)
{
    tools->addWidget(toolButton(prefix + QStringLiteral("Prin") + n, QStringLiteral("打印"), std::move(print)));
    tools->addWidget(toolButton(prefix + QStringLiteral("Export") + n, QStringLiteral("导出"),
                                [this, grid] { ExportGridWithDialog(grid, self_); }));
    for (QWidget* w : extra) tools->addWidget(w);
    tools->addWidget(toolButton(prefix + QStringLiteral("Exit") + n, QStringLiteral("退出"), [this] { closeWindow(); }));
    tools->addStretch(1);
}

QMenu* AccountsPageParts::gridMenu(DataGrid* grid, const QList<QPair<QString, std::function<void()>>>& items)
{
    auto* m = new QMenu(self_);
    for (const auto& [text, action] : items) m->addAction(text, self_, [action] { Guarded(action); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built once and shown by popup(), which returns at once. It is also the context
    // of the connection, so the connection ends when the menu is destroyed.
    QObject::connect(grid, &QWidget::customContextMenuRequested, m,
                     [grid, m](const QPoint& p) { m->popup(grid->mapToGlobal(p)); });
    return m;
}

void AccountsPageParts::resetPeriodToThisMonth()
{
    const QDate today = QDate::currentDate();
    // On 17 May this gives 1 May to 17 May.
    setPeriodDates(QDate(today.year(), today.month(), 1), today);
}

void AccountsPageParts::setPeriodDates(const QDate& from, const QDate& to)
{
    // Both fields are created together in periodBar, so testing one covers the other.
    if (!from_) return;
    from_->setDate(from);
    to_->setDate(to);
}

void AccountsPageParts::setBoxText(const QString& text)
{
    if (partnerBox_) partnerBox_->setText(text);
}

QString AccountsPageParts::boxText() const
{
    return partnerBox_ ? partnerBox_->text().trimmed() : QString();
}

// Offers a key to the picker first. True means the key is used up and the caller should not act on
// it; false comes back for other keys and whenever the picker is not open on this page.
bool AccountsPageParts::pickerKey(int key)
{
    if (!picker_->shownOn(self_)) return false;
    switch (key) {
    case Qt::Key_F5: Guarded([this] { picker_->confirm(); }); return true;
    case Qt::Key_F9: Guarded([this] { picker_->modify(); }); return true;
    case Qt::Key_Escape: picker_->hide(); return true;
    default: return false;
    }
}

void AccountsPageParts::hidePicker()
{
    if (picker_->shownOn(self_)) picker_->hide();
}

void AccountsPageParts::closeWindow()
{
    // window() returns the page itself when it is not placed in another window; in that case
    // nothing is closed.
    if (QWidget* w = self_->window(); w && w != self_) w->close();
}

// Any filter is dropped before the new statement, since filters here remember column numbers of
// the earlier result. The owing-only filter has to be applied again afterwards if its box is
// ticked.
void AccountsPageParts::Open(Query* q, const SqlText& s)
{
    q->clearFilter();
    q->setSql(s.sql, s.params);
    q->open();
}

// Sets up a page made of one list. The query starts without a statement and stays closed until a
// search opens it.
void AccountsPageParts::listPage(const QString& gridName, const QString& queryName, QHBoxLayout* bar)
{
    listRows_ = new Query(queryName, {}, kMainConnection, self_);
    listBar_ = bar;
    listTools_ = new QHBoxLayout;
    listGrid_ = oneGridBody(gridName, listRows_, listTools_, listBar_);
}

void AccountsPageParts::addListTools(const QString& prefix, const QString& n, const QList<QWidget*>& extra)
{
    fillGridTools(listTools_, listGrid_, prefix, n, [this] { printList(); }, extra);
}

QCheckBox* AccountsPageParts::owingOnlyBox(const QString& name, const QString& caption)
{
    owingOnly_ = new QCheckBox(caption, self_);
    owingOnly_->setObjectName(name);
    QObject::connect(owingOnly_, &QCheckBox::toggled, self_, [this] { Guarded([this] { applyOwingOnly(); }); });
    // The last item of the bar is the stretch: with five items the box goes in at index 4 and the
    // stretch moves to 5.
    listBar_->insertWidget(listBar_->count() - 1, owingOnly_);
    return owingOnly_;
}

// Limits the loaded list to partners with an amount owing, without a new query. On a closed query
// it does nothing.
void AccountsPageParts::applyOwingOnly()
{
    if (!listRows_->active()) return;
    if (!owingOnly_->isChecked()) {
        listRows_->clearFilter();
        return;
    }
    const int col = listRows_->fieldIndex(QStringLiteral("qkje"));
    // Strictly greater than zero: 0.01 stays, while zero and negative amounts are left out.
    listRows_->setFilter([col](const Query& q, int row) { return Money::fromVariant(q.rawValue(row, col)) > Money(); });
}

// Brings another view's period and partner to this page and makes sure one search follows. Showing
// the tab may already run its change handler; if that handler asks jumpTaken(), it has taken over
// the search and the flag is down.
void AccountsPageParts::takeJump(const QDate& from, const QDate& to, const QString& text,
                                 const std::function<void(int)>& show, int index)
{
    setPeriodDates(from, to);
    setBoxText(text);
    jumped_ = true;
    if (show) show(index);
    // Still set when nobody took the jump, for example because the tab was current already and no
    // change was signalled.
    if (jumped_) {
        jumped_ = false;
        runSearch();
    }
}

bool AccountsPageParts::jumpTaken()
{
    // Reads and clears in one step, so a jump can be taken only once.
    return std::exchange(jumped_, false);
}

void AddAmountBand(DataGrid* grid, const QString& band, const QList<QPair<QString, QString>>& columns)
{
    for (const auto& [field, caption] : columns) grid->addColumn(field, caption, 100).money().sum().band(band);
}

void PreviewGridList(DataGrid* grid, const QString& title, const QDate& from, const QDate& to,
                     const QList<QPair<QString, QString>>& variables, QWidget* parent)
{
    Query* q = grid->query();
    // Ends quietly when the grid has no query or no rows to print.
    if (!q || !q->active() || q->isEmpty()) return;
    ListReport lr{.title = title, .columns = GridReportColumns(grid)};
    if (from.isValid()) lr.setPeriod(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
    for (const auto& [name, value] : variables) lr.setVariable(name, value);
    lr.preview(q, parent);
}

TGoodsKeywordDialog::TGoodsKeywordDialog(PartnerSide side, QWidget* parent)
    : TForm(IsCustomer(side) ? QStringLiteral("F_WlzwKh_Cx") : QStringLiteral("F_WlzwGhs_GhsGh"),
            IsCustomer(side) ? QStringLiteral("客户消费情况高级查询") : QStringLiteral("供货商供货情况高级查询"), parent)
{
    const bool customer = IsCustomer(side);
    LCxsj = MakeLabel(this, {}, QStringLiteral("LCxsj"));
    LGhsName = MakeLabel(this, {}, QStringLiteral("LGhsName"));
    tkey = MakeEdit(this, QStringLiteral("tkey"));
    RefusePunctuation(tkey);
    auto* ok = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] {
        confirmed_ = true;
        accept();
    });
    auto* cancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { reject(); });
    auto* grid = new QGridLayout;
    // The supplier form has two extra caption lines, so its fields stand in rows 1, 2 and 4, while
    // the customer form uses 0, 1 and 2. Counting row up keeps one piece of code for both.
    int row = 0;
    if (!customer) {
        grid->addWidget(MakeLabel(this, QStringLiteral("以下是您所选择的查询条件：")), row++, 0, 1, 2);
        SetRole(LCxsj, QStringLiteral("alert"));
        SetRole(LGhsName, QStringLiteral("alert"));
    }
    grid->addWidget(MakeLabel(this, QStringLiteral("查询时间：")), row, 0);
    grid->addWidget(LCxsj, row++, 1);
    grid->addWidget(MakeLabel(this, customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称：")), row, 0);
    grid->addWidget(LGhsName, row++, 1);
    if (!customer) grid->addWidget(MakeLabel(this, QStringLiteral("请在下面输入您要查询的商品信息：")), row++, 0, 1, 2);
    grid->addWidget(MakeLabel(this, customer ? QStringLiteral("商品名称/简码/编号：") : QStringLiteral("商品信息：")), row, 0);
    grid->addWidget(tkey, row++, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addLayout(ButtonBar({ok, cancel}));
    resize(380, customer ? 150 : 200);
}

void TGoodsKeywordDialog::FormActivate()
{
    tkey->clear();
    tkey->setFocus();
}

// No value means cancelled; an empty text means confirmed with nothing typed, and callers must
// tell the two apart.
std::optional<QString> TGoodsKeywordDialog::ask(const QDate& from, const QDate& to, const QString& partner)
{
    LCxsj->setText(from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 至 ") + to.toString(QStringLiteral("yyyy-MM-dd")));
    LGhsName->setText(partner);
    // The dialog can be asked again, so an earlier confirmation must not count for this call.
    confirmed_ = false;
    exec();
    if (!confirmed_) return std::nullopt;
    return tkey->text().trimmed();
}

// Creates the controls of the tab and connects them, but leaves the placing to layOut(). The
// returned structure holds plain pointers; the widgets belong to their Qt parents.
PartnerDocumentsTab PartnerDocumentsTab::Build(TForm* form, const PartnerDocumentsNames& names,
                                               std::function<void()> search,
                                               std::function<void(const QString& code)> chosen,
                                               std::function<void()> tookAll)
{
    PartnerDocumentsTab t;
    t.tab = new QWidget(form);
    QWidget* tab = t.tab;
    t.box = MakeEdit(tab, names.box, 32);
    t.box->setPlaceholderText(QStringLiteral("回车键开始查询"));
    t.box->setToolTip(QStringLiteral("回车键开始查询"));
    RefusePunctuation(t.box);
    t.from = MakeDateEdit(tab, names.from);
    t.to = MakeDateEdit(tab, names.to);
    t.menu = DatePopup(tab, t.from, t.to, search, names.menu);
    t.search = MakeButton(tab, names.search, QStringLiteral("查询(F2)"), search);

    PartnerPanel* panel = new PartnerPanel(form, {.side = names.side}, tab);
    t.panel = panel;
    panel->setObjectName(names.panel);
    panel->btnOK->setObjectName(names.panelOk);
    panel->btnModi->setObjectName(names.panelModi);
    panel->btnExit->setObjectName(names.panelExit);
    if (!names.panelGrid.isEmpty()) panel->gridAll->setObjectName(names.panelGrid);
    panel->gridAll->clearColumns();
    PartnerListColumns(panel->gridAll, names.side, true);
    // The handlers capture the widget pointers and not t, which is a local value and gone after
    // the return.
    QLineEdit* box = t.box;
    panel->onChosen = [box, chosen](const QString& code, const QString& name) {
        box->setText(name);
        chosen(code);
    };
    t.all = new QCheckBox(names.allCaption, panel);
    t.all->setObjectName(names.allBox);
    t.current = new QCheckBox(names.currentCaption, panel);
    t.current->setObjectName(names.currentBox);
    // Both stand for every partner: the text says so.
    const auto takeAll = [form, box, tookAll](QCheckBox* check, const QString& text) {
        // Uses clicked, which only the operator causes, so the setChecked(false) calls below do
        // not come through here. Unticking by hand changes nothing else.
        QObject::connect(check, &QCheckBox::clicked, form, [box, tookAll, text](bool on) {
            if (!on) return;
            Guarded([&] {
                box->setText(text);
                tookAll();
            });
        });
    };
    takeAll(t.all, names.allText);
    takeAll(t.current, names.currentText);
    auto* checks = new QHBoxLayout;
    checks->addWidget(t.all);
    checks->addWidget(t.current);
    checks->addStretch(1);
    if (auto* pl = qobject_cast<QVBoxLayout*>(panel->layout())) pl->addLayout(checks);

    QCheckBox* all = t.all;
    QCheckBox* current = t.current;
    t.picker = PickerButton(tab, names.picker, [all, current, panel] {
        // Both ticks stand for all partners and no longer fit once a single one is being chosen.
        all->setChecked(false);
        current->setChecked(false);
        panel->showAll();
    });
    // Typing in the box shows the picker on the partners whose name or short code holds the text.
    QObject::connect(box, &QLineEdit::textEdited, form, [all, current, panel](const QString& text) {
        Guarded([&] {
            all->setChecked(false);
            current->setChecked(false);
            panel->filter(text.trimmed());
            panel->showPanel();
        });
    });
    QObject::connect(box, &QLineEdit::returnPressed, form, [search] { Guarded(search); });

    t.bar = new QHBoxLayout;
    t.bar->addWidget(new QLabel(names.boxCaption, tab));
    t.bar->addWidget(FieldWithButton(t.box, t.picker));
    AddPeriodFields(t.bar, t.from, t.to, t.menu, names.periodCaption);
    t.bar->addWidget(t.search);
    t.bar->addStretch(1);
    return t;
}

// Adds the two sort choices for the documents grid. They share a parent, so Qt keeps just one of
// them checked.
QPair<QRadioButton*, QRadioButton*> PartnerDocumentsTab::sortChoice(const PartnerDocumentsNames& names,
                                                                     DataGrid* grid) const
{
    auto* byType = new QRadioButton(QStringLiteral("按类型排序"), tab);
    byType->setObjectName(names.sortType);
    auto* byDate = new QRadioButton(QStringLiteral("按日期排序"), tab);
    byDate->setObjectName(names.sortDate);
    // Checked before the signals are connected, so building the tab sorts nothing by itself.
    byDate->setChecked(true);
    const auto sortBy = [grid](const QString& field, Qt::SortOrder order) {
        // Looks the column up by field name at the time of the click; if the grid has no such
        // column, the order stays as it was.
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->columnAt(c).field() == field) grid->sortByColumn(c, order);
    };
    const QString typeField = names.typeField;
    QObject::connect(byType, &QRadioButton::toggled, tab, [sortBy, typeField](bool on) {
        // Switching fires toggled on both buttons; the test lets only the newly chosen one sort.
        if (on) sortBy(typeField, Qt::AscendingOrder);
    });
    QObject::connect(byDate, &QRadioButton::toggled, tab, [sortBy](bool on) {
        if (on) sortBy(QStringLiteral("rq"), Qt::DescendingOrder);
    });
    return {byType, byDate};
}

void PartnerDocumentsTab::layOut(DataGrid* documents, QLabel* caption, QWidget* lines,
                                 QPair<QRadioButton*, QRadioButton*> sort, const QList<QWidget*>& buttons) const
{
    auto* row = new QWidget(tab);
    row->setObjectName(QStringLiteral("RzPanel1_Btns"));
    auto* bl = new QHBoxLayout(row);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(sort.first);
    bl->addWidget(sort.second);
    bl->addStretch(1);
    for (QWidget* b : buttons) bl->addWidget(b);

    auto* split = new QSplitter(Qt::Vertical, tab);
    split->addWidget(documents);
    // Caption and lines are wrapped in one widget, so the splitter moves them together as its
    // lower part.
    auto* lower = new QWidget(tab);
    auto* ll = new QVBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(caption);
    ll->addWidget(lines, 1);
    split->addWidget(lower);
    // Spare height is shared three to two between documents and lines.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* l = new QVBoxLayout(tab);
    l->addLayout(bar);
    l->addWidget(panel, 1);
    l->addWidget(split, 1);
    l->addWidget(row);
    // Gives the panel the splitter as its covered widget; both sit in the same place between the
    // bar and the button row.
    panel->setCovered(split);
}

QString PartnerDocumentsTab::fromText() const
{
    // Year first with fixed width, so these texts also compare in date order.
    return from->date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString PartnerDocumentsTab::toText() const
{
    return to->date().toString(QStringLiteral("yyyy-MM-dd"));
}

void PartnerDocumentsTab::thisMonth() const
{
    const QDate today = QDate::currentDate();
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
}

QTabWidget* AccountsWindowTabs(TForm* form)
{
    auto* tabs = new QTabWidget(form);
    tabs->setObjectName(QStringLiteral("cxPage"));
    auto* l = new QVBoxLayout(form);
    l->setContentsMargins(6, 6, 6, 6);
    l->addWidget(tabs);
    return tabs;
}

void FollowAccountsTabs(QTabWidget* tabs, TForm* form, std::function<void(int)> changed)
{
    // Qt signals the change from no tab to the first one as well, so connecting before the tabs
    // are added would call changed(0) during building.
    QObject::connect(tabs, &QTabWidget::currentChanged, form, [changed](int index) { Guarded([&] { changed(index); }); });
}

void AddAccountsTab(QTabWidget* tabs, QWidget* page, const QString& caption)
{
    tabs->addTab(page, caption);
}

int AccountsTabIndex(const QTabWidget* tabs)
{
    return tabs->currentIndex();
}

// Narrows the documents already loaded; a closed query is left alone. The column numbers are
// looked up once here, so the filter need not search by name for each row.
void FilterPartnerDocuments(Query* q, PartnerDocumentsFilter filter, const QString& kind)
{
    if (!q->active()) return;
    const int djh = q->fieldIndex(QStringLiteral("djh"));
    const int wfje = q->fieldIndex(QStringLiteral("wfje"));
    const int yhje = q->fieldIndex(QStringLiteral("yhje"));
    // Negative amounts count as well: with wfje at -5 a document passes as owed, with 0 it does
    // not.
    const auto nonZero = [](const QVariant& v) { return Money::fromVariant(v) != Money(); };
    switch (filter) {
    case PartnerDocumentsFilter::All:
        q->clearFilter();
        break;
    case PartnerDocumentsFilter::Kind:
        // Keeps a document when its number contains the kind text anywhere; an empty kind lets
        // every row through.
        q->setFilter([djh, kind](const Query& r, int row) { return r.rawValue(row, djh).toString().contains(kind); });
        break;
    case PartnerDocumentsFilter::Owed:
        q->setFilter([wfje, nonZero](const Query& r, int row) { return nonZero(r.rawValue(row, wfje)); });
        break;
    case PartnerDocumentsFilter::Discounted:
        q->setFilter([yhje, nonZero](const Query& r, int row) { return nonZero(r.rawValue(row, yhje)); });
        break;
    }
}

} // namespace masterdata
