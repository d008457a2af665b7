/*
 * Shows goods stock on three tabs: current stock by warehouse, class and keyword; the movements of
 * goods over a period; and a goods browser with a class tree. Each tab has its own grid on a named
 * query of the data module; a handler builds the SQL from the tab's controls, sets it on that
 * query and opens it. Row commands such as history, cost correction, split or bundle and reference
 * entry first check that the grid has a current row, then pass its goods number to another window.
 * A loading flag holds back the stock tab's automatic search while code changes its controls.
 */
#include "inventory/kccx.h"

#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "inventory/kccx_common.h"
#include "platform/listreport.h"
#include "inventory/kccx_cx.h"
#include "inventory/kccx_jj.h"
#include "inventory/kccx_mx.h"
#include "inventory/cfkb.h"
#include "inventory/kccx_jth.h"
#include "inventory/kccx_sele.h"
#include "masterdata/goodsclass.h"
#include "masterdata/engine/spxxgl_rules.h"
#include "platform/combos.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kccx> F_Kccx;

namespace {

// Turns the combo's special kActionCode entry into an empty code, so callers need just one test:
// empty means no single warehouse is chosen.
QString Code(const QComboBox* c)
{
    const QString code = CurrentComboCode(c);
    return code == kActionCode ? QString() : code;
}

} // namespace

// The order of the addTab calls fixes the indices 0, 1 and 2 that onTab, tabChanged and the F6 key
// rely on; a tab inserted in between means changing all of them.
TF_Kccx::TF_Kccx(QWidget* parent) : TForm(QStringLiteral("F_Kccx"), QStringLiteral("当前库存查询"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));

    cxPage->addTab(buildStockTab(), QStringLiteral("库存变动情况"));
    cxPage->addTab(buildPeriodTab(), QStringLiteral("商品变动情况"));
    cxPage->addTab(buildBrowserTab(), QStringLiteral("商品信息查询"));
    // Connected after the tabs are added, because the first addTab emits currentChanged as well.
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int i) { Guarded([&] { tabChanged(i); }); });
    bindKey(Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(cxPage);
    resize(1100, 650);
}

// Returns a test that reads the current tab when it is called, not when it is made. The first two
// tabs both bind F2, and this condition decides which search the key starts.
std::function<bool()> TF_Kccx::onTab(int index) const
{
    return [this, index] { return cxPage->currentIndex() == index; };
}

// Tab 1: the current stock.
QWidget* TF_Kccx::buildStockTab()
{
    auto* page1 = new QWidget(cxPage);
    // The check of loading_ sits in this callback, not in btnCx1Click. Code that sets several
    // controls can thus raise the flag, lower it and then search once by calling btnCx1Click
    // itself.
    const StockQueryBar bar = MakeStockQueryBar(page1, this, [this] {
        if (!loading_) Guarded([this] { btnCx1Click(); });
    });
    comCk = bar.comCk;
    tsplb = bar.tsplb;
    tkey = bar.tkey;
    chk0 = bar.chk0;
    chkJy = bar.chkJy;
    btnCx1 = KeyButton(this, QStringLiteral("btnCx1"), QStringLiteral("查询"), Qt::Key_F2, onTab(0), [this] { btnCx1Click(); });
    btn_All = MakeButton(page1, QStringLiteral("btn_All"), QStringLiteral("全部"), [this] { btnAllClick(); });
    btn_Xgjj = MakeButton(page1, QStringLiteral("btn_Xgjj"), QStringLiteral("修改均价"), [this] { btnXgjjClick(); });
    btn_Jhck = MakeButton(page1, QStringLiteral("btn_Jhck"), QStringLiteral("进货参考"),
                          [] { Kept(F_Kccx_Jth)->open(QStringLiteral("j")); });
    btn_Thck = MakeButton(page1, QStringLiteral("btn_Thck"), QStringLiteral("退货参考"),
                          [] { Kept(F_Kccx_Jth)->open(QStringLiteral("t")); });
    btn_Cz = MakeButton(page1, QStringLiteral("btn_Cz"), QStringLiteral("查找"), [this] { btnCzClick(); });
    btn_Ckmx = MakeButton(page1, QStringLiteral("btn_Ckmx"), QStringLiteral("查看明细"), [this] { showHistory(cxGrid1View); });
    auto* cfkb = new QMenu(this);
    cfkb->addAction(QStringLiteral("拆分(&Y)"), this, [this] { Guarded([this] { openSplitBundle(false); }); });
    cfkb->addAction(QStringLiteral("捆绑(&Z)"), this, [this] { Guarded([this] { openSplitBundle(true); }); });
    btn_Cfkb = MenuButton(page1, QStringLiteral("btn_Cfkb"), QStringLiteral("拆分捆绑"), cfkb);
    btn_Prin = MakeButton(page1, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btnPrinClick(); });
    btn_Export = MakeButton(page1, QStringLiteral("btn_Export"), QStringLiteral("导出"),
                            [this] { ExportGridWithDialog(cxGrid1View, this); });
    btn_Exit = MakeButton(page1, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    RzPanel_GClass = new ClassPanel(page1, tsplb, [this] { btnCx1Click(); });

    // Must run before the layout below, which adds cxGrid1View; the pointer is first set in there.
    buildStockGrid(page1);
    auto* bar2 = new QHBoxLayout;
    bar2->addStretch(1);
    for (QPushButton* b : {btnCx1, btn_All, btn_Xgjj, btn_Jhck, btn_Thck, btn_Cz, btn_Ckmx, btn_Cfkb, btn_Prin,
                           btn_Export, btn_Exit})
        bar2->addWidget(b);
    auto* body1 = new QHBoxLayout;
    body1->addWidget(RzPanel_GClass);
    body1->addWidget(cxGrid1View, 1);
    auto* l1 = new QVBoxLayout(page1);
    l1->addLayout(bar.row);
    l1->addLayout(bar2);
    l1->addLayout(body1, 1);

    return page1;
}

void TF_Kccx::buildStockGrid(QWidget* page1)
{
    cxGrid1View = new DataGrid(page1, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).footerText(QStringLiteral("合计："));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160).count();
    cxGrid1View->addColumn(QStringLiteral("kcsl"), QStringLiteral("库存量"), 70).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("xssl"), QStringLiteral("销售总数"), 70).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("g_scjj"), QStringLiteral("上次进价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("cbjj"), QStringLiteral("成本均价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).money();
    cxGrid1View->addColumn(QStringLiteral("xszje"), QStringLiteral("售价总值"), 90).money().sum();
    cxGrid1View->addColumn(QStringLiteral("kczje"), QStringLiteral("库存总值"), 90).money().sum();
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid1View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid1View->addColumn(QStringLiteral("g_jy"), QStringLiteral("禁用"), 40).checkBox();
    cxGrid1View->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Kccx1")));
    // Over all warehouses, goods below their minimum stock are drawn red.
    cxGrid1View->addRowTone(GridTone::Red, [this](const GridRow& r) {
        // The comparison is strict: with a minimum of 5, a stock of 4 is red and a stock of 5 is
        // not. Once a warehouse is chosen, Code is not empty and no row is marked, since g_kc and
        // g_zdkc are then not compared at all.
        return Code(comCk).isEmpty() && Money::fromVariant(r.value(QStringLiteral("g_kc"))) <
                                            Money::fromInt64(r.number(QStringLiteral("g_zdkc")));
    });
    cxGrid1View->setToolTip(QStringLiteral("红色代表当前库存小于最低库存"));
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { showHistory(cxGrid1View); }); });
    cxGrid1View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1View, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu lives on the stack; that works because exec below doesn't return until the menu
        // is closed.
        QMenu m(this);
        auto add = [&](const QString& text, std::function<void()> fn, bool on = true) {
            // fn is captured by value, since the parameter is gone when add returns while the
            // action runs later, inside exec.
            m.addAction(text, this, [fn] { Guarded(fn); })->setEnabled(on);
        };
        add(QStringLiteral("查看该商品变动情况(&T)"), [this] { showHistory(cxGrid1View); });
        add(QStringLiteral("复制商品名称(&U)"), [this] { copySelected(QStringLiteral("g_name")); });
        add(QStringLiteral("复制商品编号(&V)"), [this] { copySelected(QStringLiteral("g_sn")); });
        add(QStringLiteral("添加到进货参考中(&W)"), [this] { addReference(QStringLiteral("j")); });
        add(QStringLiteral("添加到退货参考中(&X)"), [this] { addReference(QStringLiteral("t")); });
        add(QStringLiteral("添加库存报警商品到进货参考(&Y)"), [this] { addAlarmReference(); });
        add(QStringLiteral("导出为Excel(&E)"), [this] { ExportGridWithDialog(cxGrid1View, this); });
        QMenu* sub = m.addMenu(QStringLiteral("拆分捆绑商品(&Z)"));
        sub->addAction(QStringLiteral("拆分(&Y)"), this, [this] { Guarded([this] { openSplitBundle(false); }); });
        sub->addAction(QStringLiteral("捆绑(&Z)"), this, [this] { Guarded([this] { openSplitBundle(true); }); });
        // The signal gives the position in widget coordinates, while exec expects screen
        // coordinates.
        m.exec(cxGrid1View->mapToGlobal(pos));
    });
}

// Tab 2: the period's figures.
QWidget* TF_Kccx::buildPeriodTab()
{
    auto* page2 = new QWidget(cxPage);
    tdate1 = MakeDateEdit(page2, QStringLiteral("tdate1"));
    tdate2 = MakeDateEdit(page2, QStringLiteral("tdate2"));
    // Choosing a period in the popup runs the search through this callback, so F2 isn't needed
    // afterwards.
    btnMenu = DatePopup(page2, tdate1, tdate2, [this] { btnSearch1Click(); });
    tName = MakeEdit(page2, QStringLiteral("tName"), 32);
    RefusePunctuation(tName);
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("查询"), Qt::Key_F2, onTab(1),
                           [this] { btnSearch1Click(); });
    btnCkmx1 = MakeButton(page2, QStringLiteral("btnCkmx1"), QStringLiteral("查看明细"), [this] { showHistory(cxGrid2View); });
    btnPrin1 = MakeButton(page2, QStringLiteral("btnPrin1"), QStringLiteral("打印"), [this] { btnPrin1Click(); });
    btnExport1 = MakeButton(page2, QStringLiteral("btnExport1"), QStringLiteral("导出"),
                            [this] { ExportGridWithDialog(cxGrid2View, this); });
    btnExit1 = MakeButton(page2, QStringLiteral("btnExit1"), QStringLiteral("退出"), [this] { close(); });
    cxGrid2View = new DataGrid(page2, QStringLiteral("cxGrid2View"));
    // Adds a column under a band heading and returns it by reference, so that callers can chain
    // further settings. By default the column is a summed quantity; the goods texts pass false to
    // stay plain.
    auto col = [this](const char* field, const char* caption, const char* band, bool figure = true) -> GridColumn& {
        GridColumn& c = cxGrid2View->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 75)
                            .band(QString::fromUtf8(band));
        if (figure) c.quantity().sum();
        return c;
    };
    col("g_sn", "商品编号", "商品信息", false).footerText(QStringLiteral("品种合计:"));
    col("g_name", "商品名称", "商品信息", false).count();
    col("dw_name", "单位", "商品信息", false);
    col("gg_name", "规格型号", "商品信息", false).hidden();
    col("g_kc", "库存数量", "商品信息");
    for (auto [f, c] : {std::pair{"jhsl", "进货数量"}, {"jhje", "进货金额"}, {"thsl", "退货数量"}, {"thje", "退货金额"},
                        {"zjhsl", "合计数量"}, {"zjhje", "合计金额"}})
        col(f, c, "商品进货统计");
    for (auto [f, c] : {std::pair{"xssl", "销售数量"}, {"xsje", "销售金额"}, {"xsthsl", "退货数量"},
                        {"xsthje", "退货金额"}, {"zxssl", "合计数量"}, {"zxsje", "合计金额"}})
        col(f, c, "商品销售统计");
    for (auto [f, c] : {std::pair{"jgsl", "加工数量"}, {"bfsl", "报废数量"}, {"zcb", "总成本"}}) col(f, c, "产品加工统计");
    for (auto [f, c] : {std::pair{"wfsl", "外发数量"}, {"shsl", "收货数量"}, {"yfje", "应付金额"}, {"sfje", "实付金额"}})
        col(f, c, "外发加工统计");
    for (auto [f, c] : {std::pair{"scrksl", "入库数量"}, {"scrkje", "生产成本"}}) col(f, c, "生产入库统计");
    for (auto [f, c] : {std::pair{"bmlysl", "领用数量"}, {"bmlyje", "总成本"}}) col(f, c, "部门领用统计");
    // The loops above set up every figure as a quantity, so the amounts are switched to the money
    // format afterwards. A new amount field needs an entry here too, or it is shown as a quantity.
    for (const char* money : {"jhje", "thje", "zjhje", "xsje", "xsthje", "zxsje", "zcb", "yfje", "sfje", "scrkje", "bmlyje"})
        cxGrid2View->column(QString::fromLatin1(money))->money();
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_Kccx2")));
    connect(cxGrid2View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { showHistory(cxGrid2View); }); });
    cxGrid2View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid2View, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu m(this);
        m.addAction(QStringLiteral("导出为Excel(&E)"), this, [this] { Guarded([this] { ExportGridWithDialog(cxGrid2View, this); }); });
        m.exec(cxGrid2View->mapToGlobal(pos));
    });
    auto* bar3 = new QHBoxLayout;
    bar3->addWidget(new QLabel(QStringLiteral("查询日期："), page2));
    bar3->addWidget(tdate1);
    bar3->addWidget(new QLabel(QStringLiteral("至"), page2));
    bar3->addWidget(tdate2);
    bar3->addWidget(btnMenu);
    bar3->addWidget(new QLabel(QStringLiteral("商品名称或编号："), page2));
    bar3->addWidget(tName);
    bar3->addStretch(1);
    for (QPushButton* b : {btnSearch1, btnCkmx1, btnPrin1, btnExport1, btnExit1}) bar3->addWidget(b);
    auto* l2 = new QVBoxLayout(page2);
    l2->addLayout(bar3);
    l2->addWidget(cxGrid2View, 1);

    return page2;
}

// Tab 3: the goods browser.
QWidget* TF_Kccx::buildBrowserTab()
{
    auto* page3 = new QWidget(cxPage);
    tlb = MakeEdit(page3, QStringLiteral("tlb"), 32);
    RefusePunctuation(tlb);
    tbm = MakeEdit(page3, QStringLiteral("tbm"), 32);
    tbm->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    RefusePunctuation(tbm);
    chkDisp = new QCheckBox(QStringLiteral("显示禁用商品"), page3);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    // The statement is only handed over here; tabChanged opens the query when the browser tab is
    // shown.
    DBTreeView = new GoodsClassTree(F_DataModule->query(QStringLiteral("Q_GClass7"),
                                                        QStringLiteral("select * from kzm_goodsclass order by id")),
                                    page3);
    cxGrid3View = new DataGrid(page3, QStringLiteral("cxGrid3View"));
    cxGrid3View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80).count(QStringLiteral("商品合计："));
    cxGrid3View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    cxGrid3View->addColumn(QStringLiteral("gc_name"), QStringLiteral("所属分类"), 100);
    cxGrid3View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid3View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 50);
    cxGrid3View->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 80).money();
    cxGrid3View->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 80).money();
    cxGrid3View->addColumn(QStringLiteral("g_jy"), QStringLiteral("禁用"), 40).checkBox();
    cxGrid3View->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    cxGrid3View->setQuery(F_DataModule->query(QStringLiteral("Q_Goods4")));
    // These are the fields the keyword box searches: short code, name, number and also gg_name,
    // which its tooltip doesn't mention.
    cxGrid3View->setKeywordFields({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"),
                                   QStringLiteral("gg_name")});
    connect(DBTreeView, &GoodsClassTree::classClicked, this, [this](const QString& code) {
        Guarded([&] {
            Query* q = cxGrid3View->query();
            // An empty code means no class is picked, so the class filter is dropped instead of
            // matching against an empty text.
            if (code.isEmpty()) {
                q->clearFilter();
                return;
            }
            // The column is looked up once per click, not for each row. The index belongs to the
            // current result, so it has to be found after the query is open.
            const int c = q->fieldIndex(QStringLiteral("gc_sn"));
            // A row stays when its class code contains the clicked one: clicking "01" keeps goods
            // of "01" and of "0102". The code is captured by value because the filter outlives
            // this handler.
            q->setFilter([code, c](const Query& query, int row) { return query.rawValue(row, c).toString().contains(code); });
        });
    });
    // textChanged also fires when code changes the text, so clearing the box in tabChanged lifts
    // the keyword filter as well.
    connect(tbm, &QLineEdit::textChanged, this, [this](const QString& t) { Guarded([&] { cxGrid3View->filterKeyword(t.trimmed()); }); });
    // textEdited fires only for typing by the user, so clearing the box in code doesn't move the
    // tree. If no class name is found for the text, the selection stays where it was.
    connect(tlb, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guarded([&] {
            const QString name = FindGoodsClassName(t);
            if (!name.isEmpty()) DBTreeView->selectByName(name);
        });
    });
    connect(chkDisp, &QCheckBox::toggled, this, [this] { Guarded([this] { loadGoodsBrowser(); }); });
    auto* bar4 = new QHBoxLayout;
    bar4->addWidget(new QLabel(QStringLiteral("类别名称："), page3));
    bar4->addWidget(tlb);
    bar4->addWidget(new QLabel(QStringLiteral("商品信息查询(F6)："), page3));
    bar4->addWidget(tbm, 1);
    bar4->addWidget(chkDisp);
    // Works from each tab. Coming from another one, the switch runs tabChanged first, which
    // empties the box and reloads the goods; on the browser tab itself no signal is sent, so the
    // typed text stays and only the focus moves.
    bindKey(Qt::Key_F6, [this] {
        cxPage->setCurrentIndex(2);
        tbm->setFocus();
    });
    auto* split = new QSplitter(page3);
    split->addWidget(DBTreeView);
    split->addWidget(cxGrid3View);
    split->setStretchFactor(1, 1);
    auto* l3 = new QVBoxLayout(page3);
    l3->addLayout(bar4);
    l3->addWidget(split, 1);

    return page3;
}

void TF_Kccx::FormActivate()
{
    // While the flag is up, the changes to the combo and the query bar below don't start searches;
    // the single search at the end sees all the controls in their reset state.
    loading_ = true;
    {
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                  QStringLiteral("id"), QStringLiteral("所有仓库"));
    comCk->setCurrentIndex(0);
    RzPanel_GClass->reset();
    tkey->clear();
    chk0->setChecked(false);
    chkJy->setChecked(false);
    const QDate today = QDate::currentDate();
    // The period starts as the current month so far: on 17 March it runs from 1 March to 17 March.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    loading_ = false;
    btnCx1Click();
}

// Closes the queries of the three grids and of the class tree. The grids stay bound to them, so
// hasRow reports no row until a handler opens the query again. A query added for a new grid
// belongs in this list too.
void TF_Kccx::FormClose()
{
    for (const char* name : {"Q_Kccx1", "Q_Kccx2", "Q_GClass7", "Q_Goods4"})
        F_DataModule->query(QString::fromLatin1(name))->close();
}

// Fills a tab when it is selected. Index 0 has no branch: the stock tab keeps its rows and
// controls when the user returns to it.
void TF_Kccx::tabChanged(int index)
{
    if (index == 1) {
        // Cleared before the search, which reads this box; otherwise the last name would still
        // narrow the result.
        tName->clear();
        btnSearch1Click();
    } else if (index == 2) {
        tlb->clear();
        tbm->clear();
        {
            // Without the blocker, unticking the box would load the goods through its toggled
            // signal, and the call below would load them a second time.
            const QSignalBlocker block(chkDisp);
            chkDisp->setChecked(false);
        }
        // The class query is opened before the tree reloads, and the goods are loaded before a
        // class is selected, because the class filter looks up gc_sn in the open goods query.
        DBTreeView->query()->open();
        DBTreeView->reload();
        loadGoodsBrowser();
        DBTreeView->selectRoot();
    }
}

// Collects the stock tab's controls into one value, so the SQL builder needs no access to widgets.
// An empty warehouse means all of them.
StockFilter TF_Kccx::filter() const
{
    StockFilter f;
    f.warehouse = Code(comCk);
    f.classCode = RzPanel_GClass->classCode();
    f.keyword = tkey->text();
    f.hideZero = chk0->isChecked();
    f.showForbidden = chkJy->isChecked();
    return f;
}

// Replaces whatever statement the grid's query holds, including one left by the search dialog of
// btnCzClick. It doesn't look at loading_, so it can be called directly after a reset.
void TF_Kccx::btnCx1Click()
{
    const SqlText s = StockQuerySql(filter());
    cxGrid1View->query()->setSql(s.sql, s.params);
    cxGrid1View->query()->open();
}

// Resets the stock tab's filters as FormActivate does, but leaves the warehouse list, the tab and
// the period dates alone. The flag merges the control changes into one search.
void TF_Kccx::btnAllClick()
{
    loading_ = true;
    comCk->setCurrentIndex(0);
    RzPanel_GClass->reset();
    tkey->clear();
    chk0->setChecked(false);
    chkJy->setChecked(false);
    loading_ = false;
    btnCx1Click();
}

// The precondition of the row commands: the query is open, has rows and stands on one of them.
// recNo counts from 0, so a negative value means there is no current row.
bool TF_Kccx::hasRow(DataGrid* grid) const
{
    Query* q = grid->query();
    return q->active() && !q->isEmpty() && q->recNo() >= 0;
}

void TF_Kccx::btnXgjjClick()
{
    // The average cost is corrected for one warehouse at a time, so the combo must name one before
    // the row is even looked at.
    if (Code(comCk).isEmpty()) {
        ShowInfo(QStringLiteral("请选择仓库后在进行均价的维护操作！"));
        return;
    }
    if (!hasRow(cxGrid1View)) return;
    Query* q = cxGrid1View->query();
    // Takes number, name and present average cost from the current row, before the dialog runs;
    // the refresh afterwards brings the stored figures into the grid.
    const CostCorrectionRequest r{q->str(QStringLiteral("g_sn")), q->str(QStringLiteral("g_name")), Code(comCk),
                                  comCk->currentText(), q->money(QStringLiteral("cbjj"))};
    Kept(F_Kccx_Jj)->run(r);
    q->refresh();
}

void TF_Kccx::btnCzClick()
{
    // No value means the dialog was left without a search; the grid then stays as it is.
    const std::optional<StockSearchChoice> c = Kept(F_Kccx_Cx)->run();
    if (!c) return;
    // The builder may refuse the input. Its reason is shown, and the grid keeps its former
    // statement and rows.
    const Outcome<SqlText> s = StockSearchSql(c->search);
    if (!s) {
        ShowInfo(s.refusal());
        return;
    }
    cxGrid1View->query()->setSql(s->sql, s->params);
    cxGrid1View->query()->open();
    // The warehouse of the search is shown without running the tab's own query.
    loading_ = true;
    // findText gives -1 for a name that isn't in the combo; max turns this into 0, the entry for
    // all warehouses. The combo must follow the search, since the red marking and the row commands
    // read the warehouse from it.
    comCk->setCurrentIndex(std::max(0, comCk->findText(c->warehouseName)));
    loading_ = false;
}

// Serves the stock grid and the period grid alike; both results must therefore carry g_sn and
// g_name.
void TF_Kccx::showHistory(DataGrid* grid)
{
    if (!hasRow(grid)) return;
    Query* q = grid->query();
    Kept(F_Kccx_Mx)->open({q->str(QStringLiteral("g_sn")), q->str(QStringLiteral("g_name"))});
}

void TF_Kccx::openSplitBundle(bool bundle)
{
    if (!hasRow(cxGrid1View)) return;
    SplitBundleRequest r;
    r.mode = bundle ? SplitBundleRequest::Mode::Bundle : SplitBundleRequest::Mode::Split;
    r.goods = cxGrid1View->query()->str(QStringLiteral("g_sn"));
    // Splitting and bundling need a definite warehouse. With all warehouses shown, the default one
    // is proposed; otherwise it is the one in the combo.
    r.warehouseName = Code(comCk).isEmpty() ? DefaultWarehouseName() : comCk->currentText();
    OpenSplitBundle(this, r);
    // Read again because the operation can change the stock figures on show.
    cxGrid1View->query()->refresh();
}

// Enters the current goods in a reference list: kind "j" is the purchase list, "t" the return
// list. The same goods may stand in both, as the lookup goes by goods and kind together.
void TF_Kccx::addReference(const QString& kind)
{
    if (!hasRow(cxGrid1View)) return;
    ReferenceEntryRequest r{kind, cxGrid1View->query()->str(QStringLiteral("g_sn")), false};
    if (RowExists(QStringLiteral("select id from kzm_ckjth where g_sn=? and jt_flag=? limit 1"), {r.goods, kind})) {
        // Goods already on the list are changed, not added again: yes sets modify for the quantity
        // entry, no leaves the list untouched.
        if (!AskYesNo(QStringLiteral("参考中已存在该商品，是否修改数量？"))) return;
        r.modify = true;
    }
    EnterReferenceQuantity(r, this);
}

// Finds the goods with the lowest id whose stock is below the minimum and hands them to
// addReference. Null counts as 0: no stock figure with a minimum of 5 qualifies (0<5), but two
// nulls don't (0<0).
void TF_Kccx::addAlarmReference()
{
    const QString goods = QueryScalar(
        QStringLiteral("select g_sn from kzm_goods where coalesce(g_kc, 0)<coalesce(g_zdkc, 0) order by id limit 1"));
    // locate does more than test: it makes the goods the current row, from which addReference
    // reads the number. Goods that the present filter keeps out of the grid are not found, and
    // nothing is added.
    if (goods.isEmpty() || !cxGrid1View->query()->locate(QStringLiteral("g_sn"), goods)) return;
    addReference(QStringLiteral("j"));
}

void TF_Kccx::copySelected(const QString& field)
{
    if (!hasRow(cxGrid1View)) return;
    QApplication::clipboard()->setText(cxGrid1View->query()->str(field));
}

void TF_Kccx::btnPrinClick()
{
    Query* q = cxGrid1View->query();
    if (!hasRow(cxGrid1View)) return;
    ListReport lr;
    lr.title = QStringLiteral("库存信息表");
    // The totals are the grid's own footer texts, so paper and screen show the same figures. The
    // names on the left are the placeholders used in the heading and the footer.
    lr.variables = {{QStringLiteral("ckName"), comCk->currentText()},
                    {QStringLiteral("pzhj"), QString::number(cxGrid1View->rowCount())},
                    {QStringLiteral("kcsl"), cxGrid1View->footerDisplay(QStringLiteral("kcsl"))},
                    {QStringLiteral("kccb"), cxGrid1View->footerDisplay(QStringLiteral("kczje"))}};
    lr.heading = QStringLiteral("仓库：{{ckName}}");
    // This list is kept by hand, apart from the grid: xssl comes before kcsl here, and g_jy is
    // left out. A column added to the grid isn't printed until it is added here.
    lr.columns = {{QStringLiteral("g_sn"), QStringLiteral("货品编号"), {}},
                  {QStringLiteral("g_name"), QStringLiteral("商品名称"), {}},
                  {QStringLiteral("xssl"), QStringLiteral("销售总数"), QStringLiteral("qty")},
                  {QStringLiteral("kcsl"), QStringLiteral("库存量"), QStringLiteral("qty")},
                  {QStringLiteral("g_scjj"), QStringLiteral("上次进价"), QStringLiteral("money")},
                  {QStringLiteral("cbjj"), QStringLiteral("成本均价"), QStringLiteral("money")},
                  {QStringLiteral("g_sj"), QStringLiteral("预设售价"), QStringLiteral("money")},
                  {QStringLiteral("xszje"), QStringLiteral("售价总值"), QStringLiteral("money")},
                  {QStringLiteral("kczje"), QStringLiteral("库存总值"), QStringLiteral("money")},
                  {QStringLiteral("dw_name"), QStringLiteral("单位"), {}},
                  {QStringLiteral("gg_name"), QStringLiteral("规格型号"), {}},
                  {QStringLiteral("color_name"), QStringLiteral("颜色"), {}},
                  {QStringLiteral("g_bz"), QStringLiteral("备注"), {}}};
    lr.footer = QStringLiteral("库存量合计：{{kcsl}}　库存成本合计：{{kccb}}　品种合计：{{pzhj}}");
    lr.preview(q, this);
}

void TF_Kccx::btnSearch1Click()
{
    // Both days go in as year-month-day text, in which alphabetical order is also date order:
    // "2024-03-09" comes before "2024-03-17".
    const SqlText s = PeriodSummarySql(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
                                       tdate2->date().toString(QStringLiteral("yyyy-MM-dd")), tName->text());
    cxGrid2View->query()->setSql(s.sql, s.params);
    cxGrid2View->query()->open();
}

void TF_Kccx::btnPrin1Click()
{
    Query* q = cxGrid2View->query();
    if (!hasRow(cxGrid2View)) return;
    // The columns are taken from the grid, so unlike in the stock report a change in
    // buildPeriodTab carries over to the print.
    ListReport lr{.title = QStringLiteral("商品变动统计表"), .columns = GridReportColumns(cxGrid2View)};
    lr.setPeriod(tdate1->date().toString(QStringLiteral("yyyy-MM-dd")), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    lr.preview(q, this);
}

// Called when the browser tab is shown and whenever the box for forbidden goods is toggled.
void TF_Kccx::loadGoodsBrowser()
{
    const SqlText s = GoodsBrowserSql(chkDisp->isChecked());
    cxGrid3View->query()->setSql(s.sql, s.params);
    cxGrid3View->query()->open();
    // Applies the typed keyword to the new rows; otherwise toggling the box could show goods that
    // don't match the text still in tbm.
    cxGrid3View->filterKeyword(tbm->text().trimmed());
}

} // namespace inventory
