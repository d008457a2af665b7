/*
 * Runs a two-pane window: goods found on the left are staged as lines on the right, then confirmed
 * or dropped on closing. Showing it goes through prepare, which resets the search side and then
 * loads both panes from the SQL that the derived class supplies. Selecting goods passes through
 * admitLine to stageLine, while changing and deleting work on the current staged row. The staging
 * key ties these steps together, so it has to be set before the window is shown. pick wraps one
 * modal showing and hands back whatever linesTaken recorded during it.
 */
#include "masterdata/stagedpicker.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/document.h"
#include "core/query.h"
#include "masterdata/engine/stagedlines.h"
#include "masterdata/goodsclass.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QPushButton>
#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// Guards the click handlers, which read fields of the current row: a null, closed or empty query
// counts as no row, and so does a record number below 0.
bool HasRow(Query* q)
{
    return q && q->active() && !q->isEmpty() && q->recNo() >= 0;
}

// The current class of the plain tree drawn bold and red.
void MarkCurrent(QTreeWidget* tree, QTreeWidgetItem* current)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QFont f = (*it)->font(0);
        // Every item is set, not just the new one, so the previously marked class goes back to
        // normal. A null current matches no item and clears all marks.
        f.setBold(*it == current);
        (*it)->setFont(0, f);
        (*it)->setForeground(0, *it == current ? QBrush(Qt::red) : QBrush());
    }
}

} // namespace

// Builds the widgets and connections but loads nothing, because listQuery and stagedQuery are pure
// virtual and can't be called while the base class is being constructed. The first load happens in
// prepare.
TStagedGoodsPicker::TStagedGoodsPicker(const QString& instanceName, const QString& caption,
                                       const StagedPickerShape& shape, QWidget* parent)
    : TForm(instanceName, caption, parent), shape_(shape)
{
    leftBox = new QGroupBox(QStringLiteral("查询商品列表"), this);
    tkey = MakeEdit(leftBox, QStringLiteral("tkey"), 32);
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    RefusePunctuation(tkey);
    // activeGrid is looked up on each keystroke, so the text filters whichever tab is in front at
    // that moment.
    connect(tkey, &QLineEdit::textChanged, this,
            [this](const QString& t) { Guarded([&] { activeGrid()->filterKeyword(t.trimmed()); }); });
    // Enter takes the goods when the search found exactly one.
    connect(tkey, &QLineEdit::returnPressed, this, [this] {
        Guarded([this] {
            if (activeGrid()->takeSingleRow()) btnSeleClick();
        });
    });
    if (shape.seleKeyInCaption) {
        btnSele = KeyButton(this, shape.seleButton, QStringLiteral("加入所选商品"), Qt::Key_F8, [this] { btnSeleClick(); });
    } else {
        btnSele = MakeButton(leftBox, shape.seleButton, QStringLiteral("加入所选商品"), [this] { btnSeleClick(); });
        // Here the button's caption doesn't carry the key, so F8 is bound separately and works in
        // both shapes.
        bindKey(Qt::Key_F8, [this] { btnSeleClick(); });
    }
    btnSele->setToolTip(shape.seleTip);

    cxPage = new QTabWidget(leftBox);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    goodsGrid = new DataGrid(leftBox, shape.goodsGrid);
    auto* classTab = new QSplitter(leftBox);
    if (shape.fullClassTree) {
        auto* tree = new GoodsClassTree(F_DataModule->ownQuery(this, QStringLiteral("Q_GClass"),
                                                            QStringLiteral("select * from kzm_goodsclass order by id")),
                                        classTab);
        classTree = tree;
    } else {
        classTree = new QTreeWidget(classTab);
        classTree->setObjectName(shape.classTree);
        classTree->setHeaderLabel(QStringLiteral("分类列表"));
    }
    classGrid = new DataGrid(classTab, shape.classGrid);
    classTab->addWidget(classTree);
    classTab->addWidget(classGrid);
    classTab->setStretchFactor(1, 3);
    connect(classTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // While prepare fills the tree, selection changes are ignored; it opens the goods once
        // itself afterwards. A null item means the tree has lost its current class, for instance
        // when it is emptied.
        if (!item || preparing_) return;
        // Reads the member shape_, not the constructor's parameter: this handler runs long after
        // that reference may have gone.
        if (!shape_.fullClassTree) MarkCurrent(classTree, item);
        // A class change reloads just the class tab (index 1). On another tab the new class takes
        // effect when the user switches to tab 1, since that reopens its list.
        if (cxPage->currentIndex() == 1) Guarded([this] { openGoods(); });
    });
    cxPage->addTab(goodsGrid, QStringLiteral("商品清单"));
    cxPage->addTab(classTab, QStringLiteral("商品列表"));
    // Position in this list equals the tab index, which activeGrid relies on. Tabs and grids must
    // be added in the same order.
    tabGrids_ = {goodsGrid, classGrid};
    // Connected after the two addTab calls on purpose: adding the first page changes the current
    // index, and the handler would then reach the pure virtual listQuery during construction.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] {
        if (!preparing_) Guarded([this] { openGoods(); });
    });
    for (DataGrid* g : {goodsGrid, classGrid})
        connect(g, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnSeleClick(); }); });

    auto* leftLayout = new QVBoxLayout(leftBox);
    // Created even when the guide text is empty, so a derived class can add its widgets to the row
    // without checking.
    guideRow = new QHBoxLayout;
    if (!shape.guide.isEmpty()) guideRow->addWidget(new QLabel(shape.guide, leftBox), 1);
    leftLayout->addLayout(guideRow);
    auto* keyRow = new QHBoxLayout;
    if (!shape.keyCaption.isEmpty()) keyRow->addWidget(new QLabel(shape.keyCaption, leftBox));
    keyRow->addWidget(tkey, 1);
    keyRow->addWidget(btnSele);
    leftLayout->addLayout(keyRow);
    aboveLists = new QVBoxLayout;
    leftLayout->addLayout(aboveLists);
    leftLayout->addWidget(cxPage, 1);

    rightBox = new QGroupBox(QStringLiteral("所选商品"), this);
    stagedGrid = new DataGrid(rightBox, shape.stagedGrid);
    connect(stagedGrid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModiClick(); }); });
    if (shape.stagedMenu) {
        stagedGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* actModi = new QAction(QStringLiteral("修改(&X)"), stagedGrid);
        connect(actModi, &QAction::triggered, this, [this] { Guarded([this] { btnModiClick(); }); });
        auto* actDel = new QAction(QStringLiteral("删除(&Y)"), stagedGrid);
        connect(actDel, &QAction::triggered, this, [this] { Guarded([this] { btnDelClick(); }); });
        auto* actDelAll = new QAction(QStringLiteral("删除全部(&Z)"), stagedGrid);
        connect(actDelAll, &QAction::triggered, this, [this] { Guarded([this] { deleteAll(); }); });
        stagedGrid->addActions({actModi, actDel, actDelAll});
    }
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { close(); });
    btnModi = KeyButton(this, QStringLiteral("btnModi"), QStringLiteral("修改"), Qt::Key_F9, [this] { btnModiClick(); });
    btnDel = KeyButton(this, QStringLiteral("btnDel"), QStringLiteral("删除"), Qt::Key_Delete, [this] { btnDelClick(); });
    btnDel->setText(QStringLiteral("删除(Del)"));
    auto* rightLayout = new QVBoxLayout(rightBox);
    rightLayout->addWidget(stagedGrid, 1);
    if (shape.oneButtonRow) {
        rightLayout->addLayout(ButtonBar({btnModi, btnDel, btnOK, btnCancel}));
    } else {
        rightLayout->addLayout(ButtonBar({btnModi, btnDel}));
        rightLayout->addLayout(ButtonBar({btnOK, btnCancel}));
    }

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(leftBox, 3);
    layout->addWidget(rightBox, 2);
    resize(1000, 560);
}

// Appends grid and page together, so the returned index is also the grid's position in tabGrids_
// and the number later passed to listQuery. The first added tab gets index 2. Signals are blocked
// so that adding a page doesn't trigger a load.
int TStagedGoodsPicker::addListTab(QWidget* page, DataGrid* grid, const QString& caption)
{
    tabGrids_.append(grid);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnSeleClick(); }); });
    const QSignalBlocker block(cxPage);
    return cxPage->addTab(page, caption);
}

void TStagedGoodsPicker::FormActivate()
{
    prepare();
}

void TStagedGoodsPicker::prepare()
{
    // Keeps the tab switch and the tree fill below from each running openGoods. It is lowered
    // before the single explicit load.
    preparing_ = true;
    cxPage->setCurrentIndex(0);
    {
        // preparing_ doesn't cover the text handler, so the signal is blocked here to keep
        // clearing the box from filtering a grid that is about to be reloaded.
        const QSignalBlocker block(tkey);
        tkey->clear();
    }
    // Has to come before openStaged, or the dropped lines would still be listed.
    if (shape_.clearStagedOnShow) ClearScratch(key_);
    fillClassTree();
    preparing_ = false;
    openGoods();
    openStaged();
    tkey->setFocus();
}

// The full tree reloads from its own query and picks its initial class itself; the plain tree is
// filled here and its first leaf selected. Called outside prepare, the selection change can also
// reload the goods when tab 1 is in front.
void TStagedGoodsPicker::fillClassTree()
{
    if (auto* tree = qobject_cast<GoodsClassTree*>(classTree)) {
        tree->query()->open();
        tree->reload();
        tree->selectInitial();
        return;
    }
    FillClassesBelowRoot(classTree);
    // The iterator visits a parent before its children, so this finds the first leaf from the top.
    // With A holding A1 and A2, followed by B, it skips A and stops at A1.
    for (QTreeWidgetItemIterator it(classTree); *it; ++it) {
        if ((*it)->childCount() == 0) {
            classTree->setCurrentItem(*it);
            // Marked explicitly because the selection handler returns early while prepare is
            // running.
            MarkCurrent(classTree, *it);
            break;
        }
    }
}

// Empty when the plain tree has no current item, so a listQuery using it must cope with an empty
// code.
QString TStagedGoodsPicker::currentClassCode() const
{
    if (auto* tree = qobject_cast<GoodsClassTree*>(classTree)) return tree->currentCode();
    return classTree->currentItem() ? classTree->currentItem()->data(0, Qt::UserRole).toString() : QString();
}

DataGrid* TStagedGoodsPicker::activeGrid() const
{
    // An index outside the list, such as -1 for no current tab, falls back to the goods grid.
    return tabGrids_.value(cxPage->currentIndex(), goodsGrid);
}

void TStagedGoodsPicker::openGoods()
{
    const SqlText list = listQuery(cxPage->currentIndex());
    // Leaves the grid as it is, for tabs that are filled in some other way.
    if (list.sql.isEmpty()) return;
    DataGrid* grid = activeGrid();
    OpenQuery(grid->query(), list.sql, list.params);
    // The reopened list has to be narrowed again, as the search text may have been typed before
    // this tab or class was chosen.
    grid->filterKeyword(tkey->text().trimmed());
}

void TStagedGoodsPicker::openStaged()
{
    const SqlText staged = stagedQuery();
    OpenQuery(stagedGrid->query(), staged.sql, staged.params);
    fitStagedPane();
}

// Works in two passes: an estimate from column widths, then a correction once the real layout is
// known. With 1920 available and an estimate of 700, the pane's minimum is 700 and a 1000 wide
// window grows to 1340 (700 + 640). If the columns are then still 40 short, the pane gets 740 and
// the window 1380.
void TStagedGoodsPicker::fitStagedPane()
{
    // The staged lines are read across: their quantities and totals stay in
    // view, the search side takes what is left (never less than half the
    // screen).
    QTableView* v = stagedGrid->view();
    // Room for a vertical scroll bar is counted even when none is showing, so that one appearing
    // later doesn't cover the last column.
    int need = v->horizontalHeader()->length() + 2 * v->frameWidth() +
               v->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, v);
    if (v->verticalHeader()->isVisible()) need += v->verticalHeader()->sizeHint().width();
    // What lies around the grid's view: the box's frame and margins, the grid's own.
    for (const QMargins& m : {rightBox->contentsMargins(), rightBox->layout()->contentsMargins(),
                              stagedGrid->contentsMargins(),
                              stagedGrid->layout() ? stagedGrid->layout()->contentsMargins() : QMargins()})
        need += m.left() + m.right();
    // Nor narrower than what else the box shows in the grid's place, shown
    // or not yet (a partner list with its search row and buttons).
    const QMargins around = rightBox->contentsMargins() + rightBox->layout()->contentsMargins();
    for (int i = 0; i < rightBox->layout()->count(); ++i)
        if (QWidget* w = rightBox->layout()->itemAt(i)->widget(); w && w != stagedGrid)
            need = qMax(need, w->minimumSizeHint().width() + around.left() + around.right());
    const QScreen* s = screen();
    if (!s) return;
    // Widened after it was placed: moved back wholly onto the screen.
    const auto keepOnScreen = qScopeGuard([this] {
        if (isVisible()) fitToScreen();
    });
    const int room = s->availableGeometry().width();
    need = qMin(need, room / 2);
    rightBox->setMinimumWidth(need);
    // The search side keeps its room too, as far as the screen has it.
    const int wanted = qMin(room - 16, need + 640);
    if (width() < wanted) resize(wanted, height());
    // Before the window is shown the viewport has no meaningful width, so the estimate has to do.
    if (!isVisible()) return;
    // Laid out: what the estimate missed around the view.
    layout()->activate();
    // The extra width is also capped so that the pane stays within half the screen: with 1920
    // available and 700 already given, at most 260 more.
    const int missing = qMin(v->horizontalHeader()->length() - v->viewport()->width(), room / 2 - need);
    if (missing <= 0) return;
    rightBox->setMinimumWidth(need + missing);
    if (width() + missing <= room - 16) resize(width() + missing, height());
}

// By default no goods are refused. An override returns a refusal, whose text btnSeleClick shows
// instead of staging.
Outcome<> TStagedGoodsPicker::admitLine(Query*)
{
    return Outcome<>::Ok();
}

// Shared by the button, F8, double click and Enter on a single match. The staged list isn't
// reopened here, so showing the new line is up to stageLine.
void TStagedGoodsPicker::btnSeleClick()
{
    Query* q = activeGrid()->query();
    if (!HasRow(q)) return;
    if (const auto ok = admitLine(q); !ok) {
        ShowInfo(ok.refusal());
        return;
    }
    stageLine(q);
}

void TStagedGoodsPicker::btnModiClick()
{
    Query* s = stagedGrid->query();
    if (!HasRow(s)) return;
    // Read before modifyLine, which may reopen the query and lose the position; the id then brings
    // the user back to the same line.
    const qint64 id = s->field(QStringLiteral("id")).asInt64();
    modifyLine(s);
    s->locate(QStringLiteral("id"), id);
}

// Deletion, counting and clearing all default to the key's scratch rows. A picker that keeps its
// lines elsewhere needs to override deleteLine, stagedLineCount and clearStaged together, or the
// close question will judge by the wrong lines.
void TStagedGoodsPicker::deleteLine(qint64 id)
{
    DeleteStagedLine(key_, id);
}

void TStagedGoodsPicker::btnDelClick()
{
    Query* s = stagedGrid->query();
    if (!HasRow(s)) return;
    if (!AskYesNo(shape_.deleteQuestion)) return;
    deleteLine(s->field(QStringLiteral("id")).asInt64());
    openStaged();
}

void TStagedGoodsPicker::deleteAll()
{
    if (!AskYesNo(QStringLiteral("您确定要删除当前全部商品吗？"))) return;
    clearStaged();
    openStaged();
}

int TStagedGoodsPicker::stagedLineCount() const
{
    return int(QueryInt(QStringLiteral("select count(*) from kzm_tempspxf where yl_djh=?"), {key_}));
}

void TStagedGoodsPicker::clearStaged()
{
    ClearScratch(key_);
}

std::optional<PickedLines> TStagedGoodsPicker::pick()
{
    // Drops any result left from an earlier showing, so that cancelling this one returns nothing.
    taken_.reset();
    exec();
    return std::exchange(taken_, std::nullopt);
}

void TStagedGoodsPicker::linesTaken(int count)
{
    // Takings of 2 and then 3 give 5. Even a count of 0 sets the result, so the opener can tell a
    // confirmed empty taking from a cancelled window.
    taken_ = PickedLines{(taken_ ? taken_->count : 0) + count};
}

// confirmLines returns no result, so the window closes whatever it took; an exception leaving it
// skips the close.
void TStagedGoodsPicker::btnOKClick()
{
    confirmLines();
    closeWithoutAsking();
}

// With nothing staged the window closes without a question. Yes confirms the lines just as the OK
// button does, No drops them, and any other answer keeps both the window and its lines.
bool TStagedGoodsPicker::FormCloseQuery()
{
    if (stagedLineCount() == 0) return true;
    switch (AskYesNoCancel(shape_.closeQuestion)) {
    case MsgAnswer::Yes:
        confirmLines();
        return true;
    case MsgAnswer::No:
        clearStaged();
        return true;
    default:
        return false;
    }
}

void TStagedGoodsPicker::FormClose()
{
    for (DataGrid* g : tabGrids_)
        if (g->query()) g->query()->close();
    stagedGrid->query()->close();
}

} // namespace masterdata
