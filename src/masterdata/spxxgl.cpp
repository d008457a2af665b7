/*
 * Shows the goods list beside the goods classes and starts the actions on a goods item. The grid,
 * the filters, the row actions and the printed report share one data-module query, so a filter or
 * cursor move made by one is seen by the others. FormActivate opens the queries and resets the
 * search, a click on a class or a typed keyword then narrows the rows, and FormClose closes the
 * queries. Editors run modally and hand back what they changed, after which the list is read
 * again. A small second window sets a short code and reports back in the same way.
 */
#include "masterdata/spxxgl.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/oplog.h"
#include "platform/decimals.h"
#include "core/query.h"
#include "masterdata/goodsclass.h"
#include "masterdata/mdimport.h"
#include "masterdata/spxxgl_edit.h"
#include "masterdata/engine/spxxgl_rules.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/report.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// QPointer turns null by itself when its window is destroyed, so neither variable can dangle.
QPointer<TF_Spxxgl> F_Spxxgl;
QPointer<TF_Spxxgl_JmModi> F_Spxxgl_JmModi;

// Looked up by name on each call and not owned by the caller. Reopening, filtering or moving this
// query changes what the grid shows and which row the handlers below act on.
Query* GoodsListQuery()
{
    return F_DataModule->query(QStringLiteral("Q_Goods"));
}

// Plain names such as g_sn are fields of the dataset, goodsclass is set by PrepareGoodsListReport,
// and names beginning with @ come from the report engine. The table has twelve columns and the
// total row must add up to the same: 1 + 6 + 1 + 4 = 12, which puts the stock sum under the eighth
// column. A new column needs a header, a cell and a changed colspan.
QString GoodsListReportTemplate()
{
    return QStringLiteral(
        "{{page size=A4 orientation=landscape margins=10}}\n"
        "{{#footer}}<p align=\"right\" style=\"font-size:8pt\">第 {{@page}} 页 / 共 {{@pages}} 页</p>{{/footer}}\n"
        "<p align=\"center\" style=\"font-size:16pt; font-weight:bold\">商品基本信息</p>\n"
        "<table width=\"100%\"><tr><td>商品类别：{{goodsclass}}</td>"
        "<td align=\"right\">打印时间：{{@time}}</td></tr></table>\n"
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
        "style=\"border-collapse:collapse; border-color:#000000\">\n"
        "<thead><tr bgcolor=\"#eeeeee\"><th>序号</th><th>商品编号</th><th>商品名称</th><th>商品类别</th><th>单位</th>"
        "<th>预设进价</th><th>预设售价</th><th>库存数量</th><th>规格型号</th><th>颜色</th><th>生产厂商</th>"
        "<th>备注</th></tr></thead>\n"
        "{{#rows}}<tr><td align=\"center\">{{@line}}</td><td>{{g_sn}}</td><td>{{g_name}}</td><td>{{gc_name}}</td>"
        "<td align=\"center\">{{dw_name}}</td><td align=\"right\">{{g_jj|0.00}}</td>"
        "<td align=\"right\">{{g_sj|0.00}}</td><td align=\"right\">{{g_kc|0.00}}</td><td>{{gg_name}}</td>"
        "<td>{{color_name}}</td><td>{{g_sccs}}</td><td>{{g_bz}}</td></tr>\n{{/rows}}"
        "<tr><td align=\"center\"><b>合计</b></td><td colspan=\"6\"><b>商品数：{{@count}}</b></td>"
        "<td align=\"right\"><b>{{@sum g_kc|0.00}}</b></td><td colspan=\"4\"></td></tr>\n"
        "</table>\n");
}

// The variables are cleared first so that a Report used before carries nothing over into this one.
void PrepareGoodsListReport(Report& report, Query* goods, const QString& className)
{
    report.setTemplate(GoodsListReportTemplate());
    report.clearVariables();
    report.setVariable(QStringLiteral("goodsclass"), className);
    report.setDataset(goods);
}

namespace {

// The name is read as Latin-1, but the caption holds Chinese text and must be read as UTF-8. The
// minimum width keeps two-character captions from giving narrow buttons.
QPushButton* ToolButton(QWidget* parent, const char* name, const char* caption, std::function<void()> fn)
{
    QPushButton* b = MakeButton(parent, QString::fromLatin1(name), QString::fromUtf8(caption), std::move(fn));
    b->setMinimumWidth(64);
    return b;
}

} // namespace

// Builds the widgets and connections but opens no query; the data is read in FormActivate, so each
// opening starts from fresh rows. The signals are connected last, when the widgets their handlers
// use exist.
TF_Spxxgl::TF_Spxxgl(QWidget* parent) : TForm(QStringLiteral("F_Spxxgl"), QStringLiteral("商品信息管理"), parent)
{
    // Class pane.
    auto* classBox = new QGroupBox(QStringLiteral("商品类别"), this);
    classBox->setObjectName(QStringLiteral("groupClass"));
    tname = MakeEdit(classBox, QStringLiteral("tname"), 32);
    RefusePunctuation(tname);
    // The button passes true, so a miss goes back to the root and unfolds the tree. Typing passes
    // false further down and leaves the selection alone on a miss, which keeps the tree from
    // jumping while a word is half typed.
    btnSearch = MakeButton(classBox, QStringLiteral("btnSearch"), QStringLiteral("查找"),
                           [this] { findClass(tname->text(), true); });
    classPane = new GoodsClassPane(F_DataModule->ADOQueryGoodsClass, QStringLiteral("列表"), QStringLiteral("历史"),
                                   classBox);
    auto* hint = MakeLabel(classBox, QStringLiteral("单击右键,在弹出菜单中选择不同\n菜单项进行类别的添加,删除,修改,\n移动等操作"),
                           QStringLiteral("lblHint"));
    SetRole(hint, QStringLiteral("alert"));
    hint->setWordWrap(true);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(MakeLabel(classBox, QStringLiteral("类别名称：")));
    findRow->addWidget(tname, 1);
    findRow->addWidget(btnSearch);
    auto* classLayout = new QVBoxLayout(classBox);
    classLayout->addLayout(findRow);
    classLayout->addWidget(classPane, 1);
    classLayout->addWidget(hint);
    classBox->setMinimumWidth(230);

    // Goods pane.
    auto* goodsBox = new QGroupBox(QStringLiteral("商品列表"), this);
    goodsBox->setObjectName(QStringLiteral("groupGoods"));
    btnAdd2 = ToolButton(goodsBox, "btnAdd2", "增加", [this] { btnAdd2Click(); });
    btnModi2 = ToolButton(goodsBox, "btnModi2", "修改", [this] { btnModi2Click(); });
    btnDele2 = ToolButton(goodsBox, "btnDele2", "删除", [this] { btnDele2Click(); });
    btnExport2 = ToolButton(goodsBox, "btnExport2", "导出", [this] { btnExport2Click(); });
    btnImport2 = ToolButton(goodsBox, "btnImport2", "导入", [this] { btnImport2Click(); });
    btnExit2 = ToolButton(goodsBox, "btnExit2", "退出", [this] { close(); });
    tkey = MakeEdit(goodsBox, QStringLiteral("tkey"), 32);
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    RefusePunctuation(tkey);
    btnSearch2 = MakeButton(goodsBox, QStringLiteral("btnSearch2"), QStringLiteral("查询"), [this] { search(); });
    chkDisp = new QCheckBox(QStringLiteral("显示禁用商品"), goodsBox);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));

    cxGrid = new DataGrid(goodsBox, QStringLiteral("cxGrid"));
    // The columns fit beside the class pane on a screen 1366 wide; the last
    // one takes what is left.
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编码"), 80).footerText(QStringLiteral("商品合计:"));
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130).count();
    cxGrid->addColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 72);
    cxGrid->addColumn(QStringLiteral("g_jm"), QStringLiteral("名称简码"), 66);
    cxGrid->addColumn(QStringLiteral("jy_mark"), QStringLiteral("禁用"), 40).align(Qt::AlignCenter);
    cxGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    cxGrid->addColumn(QStringLiteral("g_lx"), QStringLiteral("商品类型"), 64);
    cxGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 70);
    cxGrid->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 44);
    cxGrid->addColumn(QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), 64);
    cxGrid->addColumn(QStringLiteral("g_kc"), QStringLiteral("当前库存"), 70).quantity().sum();
    cxGrid->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 68).money();
    cxGrid->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 68).money();
    cxGrid->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 80);
    cxGrid->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 60);
    cxGrid->addColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 100).hidden();
    cxGrid->setKeywordFields({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"),
                              QStringLiteral("gg_name")});
    cxGrid->setQuery(GoodsListQuery());
    cxGrid->setToolTip(QStringLiteral("在右键菜单中禁用商品信息，打印商品信息"));
    // Without this policy Qt does not emit customContextMenuRequested, and the right-click menu
    // connected below would not open.
    cxGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);

    barPopupMenu2 = new QMenu(this);
    barPopupMenu2->setObjectName(QStringLiteral("barPopupMenu2"));
    // An entry is tied to its method by a member pointer, so the add, modify and delete entries
    // run the very handlers of the buttons. The pointer is captured by value because the
    // connection outlives this call.
    auto item = [this](const char* name, const char* caption, void (TF_Spxxgl::*fn)()) {
        QAction* a = barPopupMenu2->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
        return a;
    };
    mnuAdd = item("mnuAdd", "增加(&O)", &TF_Spxxgl::btnAdd2Click);
    mnuModi = item("mnuModi", "修改(&P)", &TF_Spxxgl::btnModi2Click);
    mnuDele = item("mnuDele", "删除(&Q)", &TF_Spxxgl::btnDele2Click);
    barPopupMenu2->addSeparator();
    mnuForbid = item("mnuForbid", "禁用(&T)", &TF_Spxxgl::mnuForbidClick);
    // Qt flips the mark of a checkable action on each click, before the handler runs. That flip is
    // not the stored state, so popupGoodsMenu sets the mark from the row each time the menu opens.
    mnuForbid->setCheckable(true);
    mnuJm = item("mnuJm", "修改简码(&U)", &TF_Spxxgl::mnuJmClick);
    mnuPrint = item("mnuPrint", "打印商品信息(&Z)", &TF_Spxxgl::mnuPrintClick);

    auto* tools = new QHBoxLayout;
    for (QPushButton* b : {btnAdd2, btnModi2, btnDele2, btnExport2, btnImport2, btnExit2}) tools->addWidget(b);
    tools->addStretch(1);
    auto* searchRow = new QHBoxLayout;
    QLabel* searchCaption = MakeLabel(goodsBox, QStringLiteral("输入商品相关信息进行查询(F6)："));
    searchCaption->setBuddy(tkey);
    searchRow->addWidget(searchCaption);
    searchRow->addWidget(tkey, 1);
    searchRow->addWidget(btnSearch2);
    searchRow->addSpacing(12);
    searchRow->addWidget(chkDisp);
    auto* goodsLayout = new QVBoxLayout(goodsBox);
    goodsLayout->addLayout(tools);
    goodsLayout->addLayout(searchRow);
    goodsLayout->addWidget(cxGrid, 1);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(classBox);
    split->addWidget(goodsBox);
    // Index 1 is the goods box, so extra width goes to the list and not to the class pane.
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    // 230 + 1136 = 1366, the width asked for in resize below.
    split->setSizes({230, 1136});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
    // As wide as the screen allows (the window fits its working area).
    resize(1366, 700);

    GoodsClassTree* tree = classPane->tree;
    // textEdited fires for typing only, while textChanged of tkey and toggled of chkDisp also fire
    // when code sets the value. Code that resets those two must block their signals unless it
    // wants the handler to run.
    connect(tname, &QLineEdit::textEdited, this, [this](const QString& t) { Guarded([&] { findClass(t, false); }); });
    connect(tree, &GoodsClassTree::classClicked, this,
            [this](const QString& code) { Guarded([&] { filterByClass(code); }); });
    // The goods rows carry the class name in gc_name, so after a rename they are stale until they
    // are read again.
    connect(tree, &GoodsClassTree::classRenamed, this, [this] { Guarded([this] { reloadGoods(); }); });
    connect(classPane->classList->view(), &QTableView::clicked, this,
            [this] { Guarded([this] { filterByClass(classPane->listCode()); }); });
    connect(tkey, &QLineEdit::textChanged, this, [this] { Guarded([this] { search(); }); });
    connect(chkDisp, &QCheckBox::toggled, this, [this] { Guarded([this] { chkDispClick(); }); });
    connect(cxGrid, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnModi2Click(); }); });
    // For a scroll area such as a table view Qt gives the position in viewport coordinates, so the
    // viewport does the mapping. Mapping through the view itself would shift the menu by the size
    // of the headers.
    connect(cxGrid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popupGoodsMenu(cxGrid->view()->viewport()->mapToGlobal(p)); });

    bindKey(Qt::Key_F6, [this] { tkey->setFocus(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
}

// Puts each opening into the same state: root class, no search text, forbidden goods hidden, no
// filter. The class queries are opened before the tree reloads, because the tree's pane works on
// the first of them.
void TF_Spxxgl::FormActivate()
{
    F_DataModule->ADOQueryGoodsClass->open();
    F_DataModule->ADOQueryGoodsClass2->open();
    classPane->tree->reload();
    classPane->tree->selectRoot();
    classPane->showTree();
    {
        // Both resets could otherwise fire their handlers, reloadGoods through toggled and search
        // through textChanged, before the list is opened below. The blockers end with this block,
        // so later input works as usual.
        const QSignalBlocker b1(chkDisp);
        const QSignalBlocker b2(tkey);
        chkDisp->setChecked(false);
        tkey->clear();
    }
    Query* q = GoodsListQuery();
    // A class or keyword filter left set from an earlier opening would hide rows although the tree
    // shows the root and tkey is empty.
    q->clearFilter();
    OpenQuery(q, GoodsListSql(false));
    ApplyAmountColumnFormat(cxGrid->column(QStringLiteral("g_jj")));
    ApplyAmountColumnFormat(cxGrid->column(QStringLiteral("g_sj")));
    ApplyQtySummaryFormat(cxGrid->column(QStringLiteral("g_kc")));
    cxGrid->setFocus();
}

// Once the queries are closed, hasRows answers false and filterByClass and reloadClasses return
// early, because they test whether their query is active.
void TF_Spxxgl::FormClose()
{
    F_DataModule->ADOQueryGoodsClass->close();
    F_DataModule->ADOQueryGoodsClass2->close();
    GoodsListQuery()->close();
}

// True when there is a current row to act on; the row handlers test this before they read a field.
// The query must be active before recNo is asked, and a negative recNo means no row.
bool TF_Spxxgl::hasRows() const
{
    Query* q = GoodsListQuery();
    return q->active() && q->recNo() >= 0;
}

// 0 means no current row, and reloadGoods looks up ids above 0 only.
qint64 TF_Spxxgl::currentId() const
{
    return hasRows() ? GoodsListQuery()->field(QStringLiteral("id")).asInt64() : 0;
}

// The id is read first because reopening the query moves the cursor; the item is then looked up in
// the new rows. The statement depends on chkDisp, so a forbidden item is not found again once
// forbidden goods are hidden. With an empty list the id is 0 and the lookup is skipped.
void TF_Spxxgl::reloadGoods()
{
    Query* q = GoodsListQuery();
    const qint64 id = currentId();
    OpenQuery(q, GoodsListSql(chkDisp->isChecked()));
    if (id > 0) q->locate(QStringLiteral("id"), id);
}

void TF_Spxxgl::search()
{
    cxGrid->filterKeyword(tkey->text().trimmed());
}

// An empty code means no restriction and removes the filter. The signal of tkey is blocked while
// it is cleared, otherwise textChanged would run search() on the empty text just before the class
// filter is set.
void TF_Spxxgl::filterByClass(const QString& classCode)
{
    {
        // The class replaces the search.
        const QSignalBlocker b(tkey);
        tkey->clear();
    }
    Query* q = GoodsListQuery();
    if (!q->active()) return;
    if (classCode.isEmpty()) q->clearFilter();
    else q->setFilter(GoodsClassFilter(*q, classCode));
}

// Works in two steps: FindGoodsClassName turns the typed text into a class name, then the tree
// selects that name. A name that the tree cannot select counts as a miss too. The tree is shown
// first, as the history list may be in front.
void TF_Spxxgl::findClass(const QString& text, bool selectRootWhenNone)
{
    classPane->showTree();
    const QString name = FindGoodsClassName(text);
    GoodsClassTree* tree = classPane->tree;
    if (!name.isEmpty() && tree->selectByName(name)) return;
    if (selectRootWhenNone) {
        tree->selectRoot();
        tree->expandAll();
    }
}

void TF_Spxxgl::popupGoodsMenu(const QPoint& globalPos)
{
    // The mark shows the state of the row the menu is for.
    mnuForbid->setChecked(hasRows() && GoodsListQuery()->field(QStringLiteral("g_jy")).asBoolean());
    barPopupMenu2->popup(globalPos);
}

// The editor asks for a warehouse for the opening stock, and its fillWarehouses gives up when
// there is none. Testing here spares the user a window that cannot be filled in.
void TF_Spxxgl::btnAdd2Click()
{
    if (!RowExists(QStringLiteral("select ck_sn from kzm_ckxx order by id limit 1"))) {
        ShowInfo(QStringLiteral("请先添加仓库信息！"));
        return;
    }
    // The class selected in the tree (or the class list) is the new items' class.
    qint64 classKey = 0;
    // Key 0 stands for no class and opens the editor with the class left blank. The root is not a
    // class, so it gives 0 as well.
    if (classPane->treeShown()) {
        if (classPane->tree->hasCurrent() && !classPane->tree->currentIsRoot()) classKey = classPane->tree->currentKey();
    } else {
        classKey = classPane->listKey();
    }
    showEdited(AddGoodsItems(this, classKey));
}

// The code is copied before the editor opens, because it can be changed there. If item 1001 is
// renumbered 1002, r.saved holds 1002 and the cursor goes to that row; after leaving without a
// save r.saved is empty and 1001 is looked up.
void TF_Spxxgl::btnModi2Click()
{
    if (!hasRows()) return;
    const QString code = GoodsListQuery()->str(QStringLiteral("g_sn"));
    const GoodsEditResult r = ModifyGoodsItem(code, this);
    showEdited(r);
    GoodsListQuery()->locate(QStringLiteral("g_sn"), r.saved.value_or(code));
}

// The two tests are independent: classes can be changed from the editor's tree even when no goods
// item was saved.
void TF_Spxxgl::showEdited(const GoodsEditResult& r)
{
    if (r.saved) reloadGoods();
    if (r.classesChanged) reloadClasses();
}

// The key is read before the refresh and the rebuilding of the tree, which lose the selection. If
// the class is gone, selectKey fails and the root is selected instead. The second query is
// refreshed only if it is open.
void TF_Spxxgl::reloadClasses()
{
    Query* q = F_DataModule->ADOQueryGoodsClass;
    if (!q->active()) return;
    GoodsClassTree* tree = classPane->tree;
    const qint64 key = tree->currentKey();
    q->refresh();
    tree->reload();
    if (!tree->selectKey(key)) tree->selectRoot();
    Query* list = F_DataModule->ADOQueryGoodsClass2;
    if (list->active()) list->refresh();
}

// The test for use comes before the question, so the user is not asked to confirm something that
// will be refused. DeleteGoods can still refuse with its own message. The list is reloaded in both
// cases and so shows what is stored.
void TF_Spxxgl::btnDele2Click()
{
    if (!hasRows()) return;
    const QString code = GoodsListQuery()->str(QStringLiteral("g_sn"));
    if (!GoodsInUseTable(code).isEmpty()) {
        ShowInfo(QStringLiteral("该商品已发生过业务，不能删除！"));
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除该商品信息吗？"))) return;
    if (const auto r = DeleteGoods(code); !r) ShowInfo(r.refusal());
    reloadGoods();
}

// If chkDisp is unticked, ticking it emits toggled, which runs chkDispClick and reloadGoods before
// setChecked returns. If it is ticked already, no signal would come, so reloadGoods is called
// directly. Either way the rows are new when the last line looks the item up by id. A refusal also
// reloads, so the list shows the stored state.
void TF_Spxxgl::mnuForbidClick()
{
    if (!hasRows()) return;
    const qint64 id = currentId();
    if (const auto r = ToggleGoodsForbidden(id); !r) {
        ShowInfo(r.refusal());
        reloadGoods();
        return;
    }
    // The row stays in view: forbidden goods are shown from now on.
    if (chkDisp->isChecked()) reloadGoods();
    else chkDisp->setChecked(true);
    GoodsListQuery()->locate(QStringLiteral("id"), id);
}

// The result is tested for being present, not for its text: a short code cleared to empty was
// still saved and still needs the reload.
void TF_Spxxgl::mnuJmClick()
{
    if (!hasRows()) return;
    Query* q = GoodsListQuery();
    const ShortCodeRequest request{currentId(), q->str(QStringLiteral("g_name")), q->str(QStringLiteral("g_jm"))};
    if (EditGoodsShortCode(request, this)) reloadGoods();
}

void TF_Spxxgl::mnuPrintClick()
{
    if (!hasRows()) return;
    Report report;
    PrepareGoodsListReport(report, GoodsListQuery(), classPane->tree->currentName());
    report.preview(this);
}

void TF_Spxxgl::btnExport2Click()
{
    ExportGridWithDialog(cxGrid, this);
}

// The outcome of the import window is not examined; the list is reloaded after each close.
void TF_Spxxgl::btnImport2Click()
{
    Kept(F_Spxxgl_Import)->exec();
    reloadGoods();
}

// Also reached from mnuForbidClick through the toggled signal. reloadGoods reads the box itself,
// so no state is passed.
void TF_Spxxgl::chkDispClick()
{
    reloadGoods();
}

// ---- Short code -------------------------------------------------------------

TF_Spxxgl_JmModi::TF_Spxxgl_JmModi(QWidget* parent)
    : TForm(QStringLiteral("F_Spxxgl_JmModi"), QStringLiteral("简码修改"), parent)
{
    lName = MakeLabel(this, QString(), QStringLiteral("lName"));
    tjm = MakeEdit(this, QStringLiteral("tjm"), 20);
    RefusePunctuation(tjm);
    btnSave = KeyButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"), Qt::Key_F5, [this] { btnSaveClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* grid = new QGridLayout;
    AddField(grid, 0, 0, QStringLiteral("商品名称："), lName);
    AddField(grid, 1, 0, QStringLiteral("简        码："), tjm);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(ButtonBar({btnSave, btnExit}));
    setMinimumWidth(340);
}

// Fills the fields from request_, which run() sets before exec(). The old code is selected so that
// typing replaces it.
void TF_Spxxgl_JmModi::FormActivate()
{
    lName->setText(request_.goodsName);
    tjm->setText(request_.shortCode);
    tjm->setFocus();
    tjm->selectAll();
}

// saved_ is set after SetGoodsShortCode returns; should that call throw, run() reports no save.
void TF_Spxxgl_JmModi::btnSaveClick()
{
    SetGoodsShortCode(request_.goodsId, tjm->text());
    saved_ = tjm->text();
    closeWithoutAsking();
}

// saved_ is emptied before the window is shown, so it holds a value afterwards only if
// btnSaveClick ran in this call. exec() runs its own event loop, in which the window can be
// destroyed; self is then null and no member may be touched. The exchange leaves saved_ empty for
// the next call.
std::optional<QString> TF_Spxxgl_JmModi::run(const ShortCodeRequest& request)
{
    request_ = request;
    saved_.reset();
    const QPointer<TF_Spxxgl_JmModi> self = this;
    exec();
    if (!self) return std::nullopt;
    return std::exchange(saved_, std::nullopt);
}

std::optional<QString> EditGoodsShortCode(const ShortCodeRequest& request, QWidget*)
{
    return Kept(F_Spxxgl_JmModi)->run(request);
}

} // namespace masterdata
