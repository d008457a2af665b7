/*
 * Ranks goods by sales on five tabs: basic, by class, one item's customers, goods with customers,
 * and slow movers. Entering a tab or starting a search leads to runTab(), which reads the tab's
 * widgets through filterOf() and opens the matching SQL on the query of its grid. Charts, printing
 * and export then work from those loaded rows. The name edits share one goods panel, whose pick
 * goes to the current tab. While enterTab() prepares a tab, preparing_ keeps the widgets from
 * starting runs of their own.
 */
#include "statistics/spxsph.h"

#include "core/datamodule.h"
#include "core/lookups.h"
#include "core/query.h"
#include "inventory/kccx_jth.h"
#include "inventory/kccx_sele.h"
#include "masterdata/goodsclass.h"
#include "platform/chart.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Spxsph> F_Spxsph;

namespace {

// The value column the charts show for the item of "显示内容：".
QString ChartField(const QComboBox* c)
{
    // The cases follow the item order in ChartContent(): 1 is the quantity, 2 the profit. Item 0
    // and an empty choice (-1) both give the amount.
    switch (c->currentIndex()) {
    case 1: return QStringLiteral("xssl");
    case 2: return QStringLiteral("xslr");
    default: return QStringLiteral("xsje");
    }
}

QComboBox* ChartContent(QWidget* parent, const QString& name)
{
    QComboBox* c = MakeCombo(parent, name);
    // ChartField() chooses by position, not by text, so a new or moved item needs a change there
    // too.
    c->addItems({QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售利润")});
    return c;
}

void FillWarehouses(QComboBox* c)
{
    // Filling the list and choosing an item would emit currentIndexChanged, and the handler from
    // warehouseBox() could then run a query for each change.
    const QSignalBlocker block(c);
    FillCodeCombo(c, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"),
                  QStringLiteral("所有仓库"));
    c->setCurrentIndex(0);
}

QString WarehouseOf(const QComboBox* c)
{
    const QString code = CxComboItemCode(c, c->currentIndex());
    // Code "-1" becomes an empty string, so filterOf() does not pass it on as the code of a
    // warehouse.
    return code == QStringLiteral("-1") ? QString() : code;
}

// Columns of the goods rankings: 商品编号 … 毛利率(%).
void SoldColumns(DataGrid* g, const QString& quantityCaption, const QString& amountCaption, const QString& profitCaption)
{
    g->addColumn(QStringLiteral("xssl"), quantityCaption, 80).quantity().sum();
    g->addColumn(QStringLiteral("xsje"), amountCaption, 100).money().sum();
    g->addColumn(QStringLiteral("xslr"), profitCaption, 90).money().sum();
    // The margin has no footer sum because percentages of different rows do not add up: 10% and
    // 30% do not make 40%.
    g->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 80);
}

void PeriodBar(QWidget* parent, PeriodPair* p, QHBoxLayout* bar)
{
    bar->addWidget(MakeLabel(parent, QStringLiteral("统计日期：")));
    bar->addWidget(p->from);
    bar->addWidget(MakeLabel(parent, QStringLiteral("至")));
    bar->addWidget(p->to);
    bar->addWidget(p->menu);
}

// A tab: its commands above its selection bar, then its body.
QWidget* TabPage(QWidget* parent, QHBoxLayout* bar, const QList<QWidget*>& tools, QWidget* body)
{
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    auto* toolBar = new QHBoxLayout;
    for (QWidget* w : tools) toolBar->addWidget(w);
    toolBar->addStretch(1);
    // The stretch pushes the widgets to the left. The caller must have filled `bar` before this
    // call, since widgets added later would land to the right of the stretch.
    bar->addStretch(1);
    l->addLayout(toolBar);
    l->addLayout(bar);
    l->addWidget(body, 1);
    return page;
}

// A ranking of the goods of the detail tab by customer type, region or name.
DataGrid* CustomerGrid(QWidget* parent, const QString& name, const QString& firstField, const QString& firstCaption, bool named)
{
    auto* g = new DataGrid(parent, name);
    g->addColumn(firstField, firstCaption, 140).count(QStringLiteral("合计："));
    g->addColumn(QStringLiteral("xssl"), QStringLiteral("销售数量"), 90).quantity().sum();
    g->addColumn(QStringLiteral("xsje"), QStringLiteral("销售金额"), 110).money().sum();
    // Only the grid by customer name shows profit and margin. The grids by type and by region stop
    // at quantity and amount.
    if (named) {
        g->addColumn(QStringLiteral("xslr"), QStringLiteral("利润"), 90).money().sum();
        g->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 80);
    }
    return g;
}

} // namespace

TF_Spxsph::TF_Spxsph(QWidget* parent) : TForm(QStringLiteral("F_Spxsph"), QStringLiteral("商品销售排行"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    tabs_ = new StatsTabs(this, cxPage, [this](int tab) { runTab(tab); });
    // The two callbacks have separate jobs: runTab() queries a tab as it stands, while enterTab()
    // first sets its widgets to their starting values and then queries.
    tabs_->onEnter([this](int tab) { enterTab(tab); });
    // The number n goes into the widget names and is counted from 1, while `tab` is the tab the
    // pair belongs to.
    const auto pair = [this](int n, int tab) { return tabs_->addNumberedPair(this, n, PeriodEndRule::WholeDay, tab); };
    // The pairs must exist before the build methods run, because each of those puts the date edits
    // and the menu button of its pair into its bar.
    period1 = pair(1, GoodsTab);
    period2 = pair(2, ClassTab);
    period3 = pair(3, DetailTab);
    period4 = pair(4, CustomerTab);
    period5 = pair(5, SlowTab);
    buildGoodsPanel();
    // The key is bound once for the window and runs whichever tab is current, so the tabs need no
    // shortcuts of their own.
    bindKey(Qt::Key_F2, [this] { tabs_->runCurrent(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
    // The pages must be added in the order of the tab constants, since btnRKhxfClick() uses
    // CustomerTab as a page index.
    cxPage->addTab(buildGoodsTab(), QStringLiteral("商品基本排行"));
    cxPage->addTab(buildClassTab(), QStringLiteral("商品分类排行"));
    cxPage->addTab(buildDetailTab(), QStringLiteral("商品明细排行"));
    cxPage->addTab(buildCustomerTab(), QStringLiteral("商品销售客户排行"));
    cxPage->addTab(buildSlowTab(), QStringLiteral("滞销商品排行"));

    auto* l = new QVBoxLayout(this);
    l->addWidget(cxPage, 3);
    // The goods panel lies below the tabs and not inside one of them, so the five name edits can
    // share it. It takes two fifths of the stretch when shown and no room while hidden.
    l->addWidget(RzPanel_Goods, 2);
    resize(1100, 660);
}

// The goods pick panel the name edits share.
void TF_Spxsph::buildGoodsPanel()
{
    RzPanel_Goods = new QFrame(this);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    cxGridGoodsView = new DataGrid(RzPanel_Goods, QStringLiteral("cxGridGoodsView"));
    cxGridGoodsView->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGridGoodsView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    cxGridGoodsView->addColumn(QStringLiteral("gc_name"), QStringLiteral("商品类别"), 90);
    cxGridGoodsView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridGoodsView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGridGoodsView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGridGoodsView->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    // The keyword also searches g_jm, which has no column in the grid. The statement below must
    // therefore go on selecting it.
    cxGridGoodsView->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
    Query* goods = F_DataModule->query(QStringLiteral("Q_Goods6"));
    // The left join keeps goods whose class is missing. The coalesce treats a null g_jy like 0, so
    // a row is dropped only when the field holds another value. The goods numbered
    // kDiscountGoodsSn are left out through the bound parameter.
    goods->setSql(QStringLiteral("select g.g_sn, g.g_name, g.g_jm, c.gc_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz "
                                 "from kzm_goods g left join kzm_goodsclass c on c.gc_sn=g.gc_sn "
                                 "where coalesce(g.g_jy, 0)=0 and g.g_sn<>? order by g.g_sn"),
                  {kDiscountGoodsSn});
    cxGridGoodsView->setQuery(goods);
    // A double click and the OK button take the same path, so both fill the name edit and run the
    // tab.
    connect(cxGridGoodsView, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btnOkClick(); }); });
    auto* okGoods = MakeButton(RzPanel_Goods, QStringLiteral("btnOk"), QStringLiteral("确定(F5)"), [this] { Guarded([this] { btnOkClick(); }); });
    auto* exitGoods = MakeButton(RzPanel_Goods, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), [this] { RzPanel_Goods->hide(); });
    auto* gl = new QVBoxLayout(RzPanel_Goods);
    gl->addWidget(cxGridGoodsView, 1);
    gl->addLayout(ButtonBar({okGoods, exitGoods}));
    // The panel starts hidden; showGoodsPanel() brings it up.
    RzPanel_Goods->hide();
}

// The goods edit of a tab's selection bar with its pick button.
QLineEdit* TF_Spxsph::nameEdit(int n, const QString& caption, QHBoxLayout* bar)
{
    QLineEdit* e = MakeEdit(this, n == 1 ? QStringLiteral("tName1") : QStringLiteral("tName%1").arg(n));
    e->setToolTip(QStringLiteral("回车键开始查询"));
    RefusePunctuation(e);
    // textEdited is emitted for typing but not for setText(). That lets enterTab() and
    // btnOkClick() fill the edit without opening the panel.
    connect(e, &QLineEdit::textEdited, this, [this](const QString& t) { Guarded([&] { showGoodsPanel(t); }); });
    bar->addWidget(MakeLabel(this, caption));
    bar->addWidget(e);
    // The button opens the panel filtered by what the edit already holds. An empty edit gives an
    // empty keyword.
    bar->addWidget(PickerButton(this, n == 1 ? QStringLiteral("btnGoodsSele") : QStringLiteral("btnGoodsSele%1").arg(n),
                                [this, e] { Guarded([&] { showGoodsPanel(e->text()); }); }));
    return e;
}

QPushButton* TF_Spxsph::searchButton(int n)
{
    // The number only makes the object name. The click runs the current tab, which is the one
    // whose button can be seen.
    return MakeButton(this, QStringLiteral("btnSearch%1").arg(n), QStringLiteral("查询(F2)"),
                      [this] { Guarded([this] { tabs_->runCurrent(); }); });
}

QComboBox* TF_Spxsph::warehouseBox(const QString& name, QHBoxLayout* bar)
{
    QComboBox* c = MakeCombo(this, name);
    bar->addWidget(MakeLabel(this, QStringLiteral("仓库：")));
    bar->addWidget(c);
    connect(c, &QComboBox::currentIndexChanged, this, [this] {
        // A choice by the user runs the tab at once. Changes made while enterTab() or the
        // activation sets up the widgets are ignored, since they are not the user's choice.
        if (!preparing_ && !tabs_->activating()) Guarded([this] { tabs_->runCurrent(); });
    });
    return c;
}

// A tab's commands: the references where it has them, then print, export and exit.
QList<QWidget*> TF_Spxsph::toolButtons(int n, bool references)
{
    // The first tab's buttons carry no number: btn_Prin on tab 1, btn_Prin2 on tab 2.
    const QString s = n == 1 ? QString() : QString::number(n);
    QList<QWidget*> out;
    if (references) {
        // The window behind both buttons is the same kept one; the letter chooses the list, "t"
        // for returns and "j" for purchases. addJth() uses the same letters.
        out << MakeButton(this, QStringLiteral("btn_Thck") + s, QStringLiteral("退货参考"),
                          [] { Kept(F_Kccx_Jth)->open(QStringLiteral("t")); });
        out << MakeButton(this, QStringLiteral("btn_Jhck") + s, QStringLiteral("进货参考"),
                          [] { Kept(F_Kccx_Jth)->open(QStringLiteral("j")); });
    }
    out << MakeButton(this, QStringLiteral("btn_Prin") + s, QStringLiteral("打印"), [this] { Guarded([this] { printTab(); }); });
    out << MakeButton(this, QStringLiteral("btn_Export") + s, QStringLiteral("导出"), [this] { Guarded([this] { exportTab(); }); });
    out << MakeButton(this, QStringLiteral("btn_Exit") + s, QStringLiteral("退出"), [this] { close(); });
    return out;
}

QMenu* TF_Spxsph::gridMenu(DataGrid* g, const QString& name, const QList<QPair<QString, std::function<void()>>>& items)
{
    auto* m = new QMenu(this);
    m->setObjectName(name);
    // Each action keeps its own copy of the callback, because `items` is often a temporary list
    // that is gone when the menu is used.
    for (const auto& [text, action] : items) m->addAction(text, this, [action] { Guarded(action); });
    // Without this policy the grid would not emit customContextMenuRequested and the menu would
    // not open.
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, m, [g, m](const QPoint& p) { m->popup(g->mapToGlobal(p)); });
    return m;
}

QPair<QString, std::function<void()>> TF_Spxsph::exportItem()
{
    // The export always takes the grid of the current tab, so one item fits every menu.
    return {QStringLiteral("导出为Excel(&E)"), [this] { exportTab(); }};
}

QWidget* TF_Spxsph::buildGoodsTab()
{
    auto* bar1 = new QHBoxLayout;
    PeriodBar(this, period1, bar1);
    tName1 = nameEdit(1, QStringLiteral("商品名称："), bar1);
    comCk = warehouseBox(QStringLiteral("comCk"), bar1);
    btnSearch1 = searchButton(1);
    bar1->addWidget(btnSearch1);
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    // Here the caption and the count share one footer cell, unlike the class grid, where the
    // caption stands under the number and the count under the name.
    cxGrid1View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("品种合计："));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    cxGrid1View->addColumn(QStringLiteral("g_kc"), QStringLiteral("当前库存量"), 80).quantity().sum();
    SoldColumns(cxGrid1View, QStringLiteral("销售数量"), QStringLiteral("总销售额"), QStringLiteral("利润"));
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Xsph1")));
    cxTab12 = new ChartTab(this);
    cxTab12->legendWithPie = true;
    comNr = ChartContent(this, QStringLiteral("comNr"));
    // Both widgets go in at position 2. The label is inserted second and pushes the combo to
    // position 3, so it ends up in front of it. The casts rely on the first item of the chart
    // tab's layout being a horizontal box.
    static_cast<QHBoxLayout*>(cxTab12->layout()->itemAt(0)->layout())->insertWidget(2, comNr);
    static_cast<QHBoxLayout*>(cxTab12->layout()->itemAt(0)->layout())->insertWidget(2, MakeLabel(this, QStringLiteral("显示内容：")));
    connect(comNr, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { setTab1Chart(); }); });
    cxPage1 = new QTabWidget(this);
    cxPage1->setObjectName(QStringLiteral("cxPage1"));
    cxPage1->addTab(cxGrid1View, QStringLiteral("表格显示"));
    cxPage1->addTab(cxTab12, QStringLiteral("图表显示"));
    connect(cxPage1, &QTabWidget::currentChanged, this, [this](int i) {
        // Only a switch to the chart page needs work; the grid page keeps its rows.
        if (i != 1) return;
        // Setting the combo back to the amount would plot through its own handler. With its
        // signals blocked there is a single plot, after the chart has been reset.
        const QSignalBlocker block(comNr);
        comNr->setCurrentIndex(0);
        cxTab12->reset();
        Guarded([this] { setTab1Chart(); });
    });
    // The customer ranking item is found only in this menu. It takes the goods name of the current
    // row over to the customer tab.
    barPopupMenu = gridMenu(cxGrid1View, QStringLiteral("barPopupMenu"),
                            {{QStringLiteral("该商品客户消费排行(&X)"), [this] { btnRKhxfClick(); }},
                             {QStringLiteral("添加到进货参考中(&Y)"), [this] { addJth(QStringLiteral("j")); }},
                             {QStringLiteral("添加到退货参考中(&Z)"), [this] { addJth(QStringLiteral("t")); }}, exportItem()});
    return TabPage(this, bar1, toolButtons(1, true), cxPage1);
}

QWidget* TF_Spxsph::buildClassTab()
{
    auto* bar2 = new QHBoxLayout;
    PeriodBar(this, period2, bar2);
    tName2 = nameEdit(2, QStringLiteral("商品名称："), bar2);
    comCk2 = warehouseBox(QStringLiteral("comCk2"), bar2);
    btnSearch2 = searchButton(2);
    bar2->addWidget(btnSearch2);
    // The query gets its statement here but is opened in FormActivate(), before the tree is
    // reloaded from it.
    DBTreeView = new GoodsClassTree(F_DataModule->query(QStringLiteral("Q_GClass5"), QStringLiteral("select * from kzm_goodsclass order by id")),
                                    this);
    // A click on a class runs the ranking at once, and filterOf() reads the chosen class back from
    // the tree. Clicks reported while a tab is being prepared are ignored.
    connect(DBTreeView, &GoodsClassTree::classClicked, this, [this] {
        if (!preparing_) Guarded([this] { runTab(ClassTab); });
    });
    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).footerText(QStringLiteral("品种合计："));
    // The count stands under the name and its caption under the number, so the two columns must
    // stay side by side.
    cxGrid2View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140).count();
    cxGrid2View->addColumn(QStringLiteral("gc_name"), QStringLiteral("商品分类"), 90);
    cxGrid2View->addColumn(QStringLiteral("xssl"), QStringLiteral("销售数量"), 80).quantity().sum();
    cxGrid2View->addColumn(QStringLiteral("xsje"), QStringLiteral("总销售额"), 100).money().sum();
    cxGrid2View->addColumn(QStringLiteral("g_kc"), QStringLiteral("当前库存量"), 80).quantity().sum();
    cxGrid2View->addColumn(QStringLiteral("xslr"), QStringLiteral("利润"), 90).money().sum();
    cxGrid2View->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 80);
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_Xsph2")));
    barPopupMenu2 = gridMenu(cxGrid2View, QStringLiteral("barPopupMenu2"),
                          {{QStringLiteral("添加到进货参考中(&Y)"), [this] { addJth(QStringLiteral("j")); }},
                           {QStringLiteral("添加到退货参考中(&Z)"), [this] { addJth(QStringLiteral("t")); }}, exportItem()});
    auto* classBox = new QGroupBox(QStringLiteral("商品类别"), this);
    (new QVBoxLayout(classBox))->addWidget(DBTreeView);
    auto* rankBox = new QGroupBox(QStringLiteral("商品排行"), this);
    (new QVBoxLayout(rankBox))->addWidget(cxGrid2View);
    auto* body2 = new QWidget(this);
    auto* b2 = new QHBoxLayout(body2);
    b2->setContentsMargins(0, 0, 0, 0);
    // The class tree takes a quarter of the width and the ranking the rest.
    b2->addWidget(classBox, 1);
    b2->addWidget(rankBox, 3);
    return TabPage(this, bar2, toolButtons(2, true), body2);
}

QWidget* TF_Spxsph::buildDetailTab()
{
    auto* bar3 = new QHBoxLayout;
    PeriodBar(this, period3, bar3);
    tName3 = nameEdit(3, QStringLiteral("商品编号名称："), bar3);
    btnSearch3 = searchButton(3);
    bar3->addWidget(btnSearch3);
    auto* goodsBox = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* gg = new QGridLayout(goodsBox);
    // These labels show the goods the tab is about. showGoodsOf() fills them and runTab() clears
    // them when the name edit is empty; printTab() copies their text into the heading.
    g_sn = AddInfo(gg, 0, 0, QStringLiteral("商品编号："), QStringLiteral("g_sn"));
    g_name = AddInfo(gg, 0, 1, QStringLiteral("商品名称："), QStringLiteral("g_name"));
    dw_name = AddInfo(gg, 0, 2, QStringLiteral("单位："), QStringLiteral("dw_name"));
    gg_name = AddInfo(gg, 0, 3, QStringLiteral("规格型号："), QStringLiteral("gg_name"));
    cxGrid31View = CustomerGrid(this, QStringLiteral("cxGrid31View"), QStringLiteral("kt_name"), QStringLiteral("客户类型"), false);
    cxGrid31View->setQuery(F_DataModule->query(QStringLiteral("Q_Xsph3")));
    // The region grid reads kt_name just as the customer type grid does, so the statement for
    // either grouping must return its first column under that name.
    cxGrid32View = CustomerGrid(this, QStringLiteral("cxGrid32View"), QStringLiteral("kt_name"), QStringLiteral("地区名称"), false);
    cxGrid32View->setQuery(F_DataModule->query(QStringLiteral("Q_Xsph4")));
    cxGrid33View = CustomerGrid(this, QStringLiteral("cxGrid33View"), QStringLiteral("khname"), QStringLiteral("客户名称"), true);
    cxGrid33View->setQuery(F_DataModule->query(QStringLiteral("Q_Xsph5")));
    cxPage3 = new QTabWidget(this);
    cxPage3->setObjectName(QStringLiteral("cxPage3"));
    cxPage3->addTab(cxGrid31View, QStringLiteral("该商品按客户类型排行"));
    cxPage3->addTab(cxGrid32View, QStringLiteral("该商品按客户地区排行"));
    cxPage3->addTab(cxGrid33View, QStringLiteral("该商品按客户名称排行"));
    // Each sub-page has its own grid and query, and only the visible one is run. Switching
    // therefore has to query again, unless enterTab() or the activation moved the page.
    connect(cxPage3, &QTabWidget::currentChanged, this, [this] {
        if (!preparing_ && !tabs_->activating()) Guarded([this] { runTab(DetailTab); });
    });
    auto* body3 = new QWidget(this);
    auto* b3 = new QVBoxLayout(body3);
    b3->setContentsMargins(0, 0, 0, 0);
    b3->addWidget(goodsBox);
    b3->addWidget(cxPage3, 1);
    // This tab gets no reference buttons, as its rows are customers and not goods.
    return TabPage(this, bar3, toolButtons(3, false), body3);
}

QWidget* TF_Spxsph::buildCustomerTab()
{
    auto* bar4 = new QHBoxLayout;
    PeriodBar(this, period4, bar4);
    tName4 = nameEdit(4, QStringLiteral("商品名称："), bar4);
    btnSearch4 = searchButton(4);
    bar4->addWidget(btnSearch4);
    cxGrid4View = new DataGrid(this, QStringLiteral("cxGrid4View"));
    // The goods number is called gsn here, not g_sn as in the other goods rankings. addJth() reads
    // g_sn and so leaves this grid out.
    cxGrid4View->addColumn(QStringLiteral("gsn"), QStringLiteral("商品编号"), 90).footerText(QStringLiteral("品种合计："));
    cxGrid4View->addColumn(QStringLiteral("gname"), QStringLiteral("商品名称"), 140).count();
    cxGrid4View->addColumn(QStringLiteral("khname"), QStringLiteral("客户名称"), 140);
    SoldColumns(cxGrid4View, QStringLiteral("销售数量"), QStringLiteral("销售金额"), QStringLiteral("销售利润"));
    cxGrid4View->setQuery(F_DataModule->query(QStringLiteral("Q_Xsph6")));
    barPopupMenu4 = gridMenu(cxGrid4View, QStringLiteral("barPopupMenu4"),
                          {{QStringLiteral("打印(&Z)"), [this] { printTab(); }}, exportItem()});
    DBChart4 = new QueryChart(this, QStringLiteral("DBChart4"));
    comNr4 = ChartContent(this, QStringLiteral("comNr4"));
    // A new choice only redraws the chart from the rows already loaded; no statement is run.
    connect(comNr4, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { setTab4Chart(); }); });
    auto* chart4 = new QWidget(this);
    auto* c4 = new QVBoxLayout(chart4);
    auto* c4bar = new QHBoxLayout;
    c4bar->addWidget(MakeLabel(this, QStringLiteral("显示内容：")));
    c4bar->addWidget(comNr4);
    c4bar->addStretch(1);
    c4->addLayout(c4bar);
    c4->addWidget(DBChart4, 1);
    cxPage4 = new QTabWidget(this);
    cxPage4->setObjectName(QStringLiteral("cxPage4"));
    cxPage4->addTab(cxGrid4View, QStringLiteral("表格显示"));
    cxPage4->addTab(chart4, QStringLiteral("图表显示"));
    connect(cxPage4, &QTabWidget::currentChanged, this, [this](int i) {
        // The chart is redrawn when its page is shown, because runTab() does not plot while the
        // table page is in front.
        if (i == 1) Guarded([this] { setTab4Chart(); });
    });
    return TabPage(this, bar4, toolButtons(4, false), cxPage4);
}

QWidget* TF_Spxsph::buildSlowTab()
{
    auto* bar5 = new QHBoxLayout;
    PeriodBar(this, period5, bar5);
    tName5 = nameEdit(5, QStringLiteral("商品名称："), bar5);
    comCk5 = warehouseBox(QStringLiteral("comCk5"), bar5);
    btnSearch5 = searchButton(5);
    bar5->addWidget(btnSearch5);
    cxGrid5View = new DataGrid(this, QStringLiteral("cxGrid5View"));
    cxGrid5View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("品种合计："));
    cxGrid5View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    cxGrid5View->addColumn(QStringLiteral("cgsl"), QStringLiteral("采购数量"), 90).quantity().sum();
    cxGrid5View->addColumn(QStringLiteral("xssl"), QStringLiteral("销售数量"), 90).quantity().sum();
    cxGrid5View->addColumn(QStringLiteral("g_kc"), QStringLiteral("当前库存量"), 90).quantity().sum();
    // The turnover ratio has no footer sum, as ratios of different goods cannot be added.
    cxGrid5View->addColumn(QStringLiteral("zzbl"), QStringLiteral("周转比率"), 80);
    cxGrid5View->setQuery(F_DataModule->query(QStringLiteral("Q_Xsph7")));
    // Print comes last in this menu and the reference items use &X and &Y, while in the menus of
    // the first two tabs they use &Y and &Z. The letters must stay distinct within a menu.
    barPopupMenu5 = gridMenu(cxGrid5View, QStringLiteral("barPopupMenu5"),
                          {{QStringLiteral("添加到进货参考中(&X)"), [this] { addJth(QStringLiteral("j")); }},
                           {QStringLiteral("添加到退货参考中(&Y)"), [this] { addJth(QStringLiteral("t")); }}, exportItem(),
                           {QStringLiteral("打印(&Z)"), [this] { printTab(); }}});
    return TabPage(this, bar5, toolButtons(5, true), cxGrid5View);
}

void TF_Spxsph::FormActivate()
{
    // A name left over from an earlier jump must not fill the customer tab of this session.
    customerGoodsName_.clear();
    tabs_->activate([this] {
        FillWarehouses(comCk);
        tName1->clear();
        // The order matters: the goods list and the classes are opened first, then the tree is
        // reloaded from its open query, and only then can its root be selected.
        cxGridGoodsView->query()->open();
        DBTreeView->query()->open();
        DBTreeView->reload();
        DBTreeView->selectRoot();
        RzPanel_Goods->hide();
        // Going back to the table page needs no reaction from the page handler, so its signal is
        // blocked until the end of this step.
        const QSignalBlocker block(cxPage1);
        cxPage1->setCurrentIndex(0);
    });
    // The formats are applied to all seven grids at each activation, so changed decimal settings
    // can take effect without building the window again.
    for (DataGrid* g : {cxGrid1View, cxGrid2View, cxGrid31View, cxGrid32View, cxGrid33View, cxGrid4View, cxGrid5View}) ApplyDecimalFormats(g);
}

void TF_Spxsph::enterTab(int tab)
{
    // The first tab keeps its dates, keyword and warehouse when the user comes back to it. The
    // other four start afresh each time.
    if (tab == GoodsTab) return;
    // The flag stays set until the method returns, including the run at the end. The handlers of
    // the warehouse lists and of cxPage3 then do nothing, so one entry makes one run. The earlier
    // value comes back on every way out, exceptions included.
    const QScopedValueRollback<bool> preparing(preparing_, true);
    const QDate today = QDate::currentDate();
    // The period starts as the current month up to today: on 17 March it runs from 1 March to 17
    // March.
    tabs_->pairOf(tab)->setDates(QDate(today.year(), today.month(), 1), today);
    switch (tab) {
    case ClassTab:
        FillWarehouses(comCk2);
        tName2->clear();
        break;
    case DetailTab: {
        cxPage3->setCurrentIndex(0);
        Query* goods = cxGridGoodsView->query();
        // The query may still be closed or may have been closed since, so it is opened when needed
        // before its row is read.
        if (!goods->active()) goods->open();
        // The tab starts on the current row of the goods panel's list. With no goods at all the
        // edit becomes empty, and runTab() then clears the labels and stops.
        showGoodsOf(goods->isEmpty() ? QString() : goods->str(QStringLiteral("g_sn")));
        tName3->setText(goods->isEmpty() ? QString() : goods->str(QStringLiteral("g_name")));
        break;
    }
    case CustomerTab:
        // The name is set during a jump from the first tab's menu and is empty otherwise, so a
        // normal entry shows the customers of all goods.
        tName4->setText(customerGoodsName_);
        cxPage4->setCurrentIndex(0);
        break;
    case SlowTab:
        FillWarehouses(comCk5);
        tName5->clear();
        break;
    default: break;
    }
    // This run must come last, since filterOf() reads the widgets that were set above.
    runTab(tab);
}

RankingFilter TF_Spxsph::filterOf(int tab) const
{
    // The edits are listed in the order of the tab constants, so the tab itself is the index.
    // btnOkClick() keeps a list of its own in the same order, and a new tab must be added to both.
    static const QList<QLineEdit* TF_Spxsph::*> names{&TF_Spxsph::tName1, &TF_Spxsph::tName2, &TF_Spxsph::tName3,
                                                     &TF_Spxsph::tName4, &TF_Spxsph::tName5};
    RankingFilter f;
    f.period = tabs_->pairOf(tab)->period();
    f.keyword = (this->*names[tab])->text().trimmed();
    if (tab == GoodsTab) f.warehouseCode = WarehouseOf(comCk);
    if (tab == ClassTab) {
        f.warehouseCode = WarehouseOf(comCk2);
        // The root stands for all classes, so it sets no class code, and neither does a tree
        // without a current node.
        if (DBTreeView->hasCurrent() && !DBTreeView->currentIsRoot()) f.classCode = DBTreeView->currentCode();
    }
    // The detail and customer tabs have no warehouse list, so their filter leaves the warehouse
    // code unset.
    if (tab == SlowTab) f.warehouseCode = WarehouseOf(comCk5);
    return f;
}

void TF_Spxsph::runTab(int tab)
{
    const RankingFilter f = filterOf(tab);
    switch (tab) {
    case GoodsTab:
        OpenStatement(cxGrid1View->query(), GoodsRankingSql(f));
        // The chart is redrawn only while it is in front. When it is hidden, the handler of
        // cxPage1 draws it at the next switch.
        if (cxPage1->currentIndex() == 1) setTab1Chart();
        break;
    case ClassTab: OpenStatement(cxGrid2View->query(), ClassRankingSql(f)); break;
    case DetailTab: {
        // This tab is about one item, so an empty keyword gives nothing to look for. The labels
        // are cleared and no statement is run.
        if (f.keyword.isEmpty()) {
            for (QLabel* l : {g_sn, g_name, dw_name, gg_name}) l->clear();
            return;
        }
        // Both lists are in the order of the pages of cxPage3. Page 1, for example, gives the
        // grouping by region and cxGrid32View, so all three must be changed together.
        static const CustomerGrouping by[] = {CustomerGrouping::Type, CustomerGrouping::Region, CustomerGrouping::Name};
        static const QList<DataGrid* TF_Spxsph::*> grids{&TF_Spxsph::cxGrid31View, &TF_Spxsph::cxGrid32View, &TF_Spxsph::cxGrid33View};
        // Keeps the index inside both lists: with no current page the index is -1, which becomes
        // 0.
        const int sub = qBound(0, cxPage3->currentIndex(), 2);
        OpenStatement((this->*grids[sub])->query(), GoodsCustomersSql(f, by[sub]));
        break;
    }
    case CustomerTab:
        OpenStatement(cxGrid4View->query(), GoodsAndCustomersSql(f));
        if (cxPage4->currentIndex() == 1) setTab4Chart();
        break;
    case SlowTab: OpenStatement(cxGrid5View->query(), SlowMoversSql(f)); break;
    default: break;
    }
}

void TF_Spxsph::setTab1Chart()
{
    // Draws the rows that are already loaded, with the goods name as the label and the value
    // column chosen in comNr. Changing that choice costs no new query.
    cxTab12->plot(cxGrid1View->query(), QStringLiteral("g_name"), ChartField(comNr), QString(), period1->period(),
                  comNr->currentText());
}

void TF_Spxsph::setTab4Chart()
{
    // The fourth tab uses a plain chart without the controls of a chart tab, so the pie form is
    // fixed here and the legend is switched on after each plot.
    DBChart4->plot(cxGrid4View->query(), QStringLiteral("gname"), ChartField(comNr4), QueryChart::Kind::Pie, comNr4->currentText());
    DBChart4->setLegendVisible(true);
}

void TF_Spxsph::showGoodsPanel(const QString& filter)
{
    Query* q = cxGridGoodsView->query();
    // The goods are read when the panel is first needed. Later calls only filter the open list
    // again, which keeps typing quick.
    if (!q->active()) q->open();
    cxGridGoodsView->filterKeyword(filter.trimmed());
    RzPanel_Goods->show();
}

void TF_Spxsph::showGoodsOf(const QString& goods)
{
    Query h(QStringLiteral("RankingGoods"));
    // Looks up the item by its number, not by its name, because the number is what the pick list's
    // current row identifies. The value is bound and not pasted into the text.
    h.setSql(QStringLiteral("select g_sn, g_name, dw_name, gg_name from kzm_goods where g_sn=?"), {goods});
    h.open();
    g_sn->setText(h.str(QStringLiteral("g_sn")));
    g_name->setText(h.str(QStringLiteral("g_name")));
    dw_name->setText(h.str(QStringLiteral("dw_name")));
    gg_name->setText(h.str(QStringLiteral("gg_name")));
}

void TF_Spxsph::btnOkClick()
{
    // Without a current row there is nothing to take over, and the panel stays open.
    if (!HasRow(cxGridGoodsView)) return;
    RzPanel_Goods->hide();
    static const QList<QLineEdit* TF_Spxsph::*> names{&TF_Spxsph::tName1, &TF_Spxsph::tName2, &TF_Spxsph::tName3,
                                                     &TF_Spxsph::tName4, &TF_Spxsph::tName5};
    // The panel is shared, so the current tab decides which edit gets the name.
    const int tab = tabs_->current();
    Query* goods = cxGridGoodsView->query();
    (this->*names[tab])->setText(goods->str(QStringLiteral("g_name")));
    // The detail tab also shows the item's data in labels, which have to follow the pick. The
    // other tabs need the name alone.
    if (tab == DetailTab) showGoodsOf(goods->str(QStringLiteral("g_sn")));
    runTab(tab);
}

void TF_Spxsph::btnRKhxfClick()
{
    if (!HasRow(cxGrid1View)) return;
    // The name must be stored before the page changes, because enterTab() reads it while the
    // customer tab is being entered.
    customerGoodsName_ = cxGrid1View->query()->str(QStringLiteral("g_name"));
    // setCurrentIndex() emits nothing when the page is already current, so in that case the tab is
    // entered by a direct call.
    if (tabs_->current() == CustomerTab) enterTab(CustomerTab);
    else cxPage->setCurrentIndex(CustomerTab);
    // The name is for this one jump. If it stayed, the next normal entry of the customer tab would
    // be limited to the same goods.
    customerGoodsName_.clear();
}

void TF_Spxsph::addJth(const QString& kind)
{
    // These three rankings hold goods rows with a g_sn field. On the detail and customer tabs the
    // result is null and the method stops below.
    DataGrid* g = tabs_->current() == GoodsTab ? cxGrid1View
                  : tabs_->current() == ClassTab ? cxGrid2View
                  : tabs_->current() == SlowTab  ? cxGrid5View
                                                 : nullptr;
    if (!g || !HasRow(g)) return;
    // The request starts as a new entry; the last field is changed to true when the goods turn out
    // to be listed already.
    ReferenceEntryRequest r{kind, g->query()->str(QStringLiteral("g_sn")), false};
    // The check covers the goods number and the kind together, so an item in the purchase
    // reference can still be added to the return reference.
    if (RowExists(QStringLiteral("select id from kzm_ckjth where g_sn=? and jt_flag=? limit 1"), {r.goods, kind})) {
        // Answering no leaves the existing entry as it is. Answering yes opens the same quantity
        // entry, but as a change.
        if (!AskYesNo(QStringLiteral("参考中已存在该商品，是否修改数量？"))) return;
        r.modify = true;
    }
    EnterReferenceQuantity(r, this);
}

DataGrid* TF_Spxsph::currentGrid() const
{
    switch (tabs_->current()) {
    case GoodsTab: return cxGrid1View;
    case ClassTab: return cxGrid2View;
    // The detail tab has three grids, and the one on the visible sub-page counts. Any page other
    // than 0 and 1 gives the grid by customer name.
    case DetailTab: return cxPage3->currentIndex() == 0 ? cxGrid31View : cxPage3->currentIndex() == 1 ? cxGrid32View : cxGrid33View;
    case CustomerTab: return cxGrid4View;
    case SlowTab: return cxGrid5View;
    default: return nullptr;
    }
}

void TF_Spxsph::exportTab()
{
    // The export follows the grid and not the report, so its columns are not bound to the lists in
    // printTab().
    if (DataGrid* g = currentGrid()) ExportGridWithDialog(g, this);
}

void TF_Spxsph::printTab()
{
    DataGrid* g = currentGrid();
    // Nothing is printed from an empty grid. This check also rules out an unknown tab, so the
    // default branch below can stand for the slow movers.
    if (!g || !HasRow(g)) return;
    using C = ListReportColumn;
    // These columns come back on several tabs and are defined once. Where a tab needs another
    // caption for the same field, it writes its own column in place of the shared one.
    const C quantity{QStringLiteral("xssl"), QStringLiteral("销售数量"), QStringLiteral("qty")};
    const C amount{QStringLiteral("xsje"), QStringLiteral("总销售金额"), QStringLiteral("money")};
    const C profit{QStringLiteral("xslr"), QStringLiteral("利润"), QStringLiteral("money")};
    const C margin{QStringLiteral("lrl"), QStringLiteral("总利润率(%)"), QStringLiteral("0.00")};
    const QString soldFooter = QStringLiteral("合计　销售数量：{{@sum xssl|qty}}　销售金额：{{@sum xsje|money}}　利润：{{@sum xslr|money}}");
    ListReport r;
    // Stays null on tabs without a warehouse list. The heading after the switch is set only when a
    // branch has chosen one.
    QComboBox* warehouse = nullptr;
    switch (tabs_->current()) {
    case GoodsTab:
        r.title = QStringLiteral("商品销售排行统计");
        r.columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")}, {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                     quantity, amount, profit, margin};
        r.footer = soldFooter;
        warehouse = comCk;
        break;
    case ClassTab:
        r.title = QStringLiteral("商品销售统计排行");
        // "@line" is not a field of the query; it gives this list a column of running numbers.
        r.columns = {{QStringLiteral("@line"), QStringLiteral("序号")}, {QStringLiteral("g_sn"), QStringLiteral("商品编号")},
                     {QStringLiteral("g_name"), QStringLiteral("商品名称")}, {QStringLiteral("gc_name"), QStringLiteral("商品分类")},
                     quantity, amount, profit, margin};
        r.footer = soldFooter;
        warehouse = comCk2;
        break;
    case DetailTab: {
        const int sub = cxPage3->currentIndex();
        const QString title = sub == 0 ? QStringLiteral("按客户类型统计") : sub == 1 ? QStringLiteral("按所属地区统计")
                                                                              : QStringLiteral("按客户名称统计");
        r.title = title;
        r.setVariable(QStringLiteral("title"), title);
        // Type and region share one layout and the field kt_name; only the caption differs.
        // Sub-page 1, for example, prints kt_name under "所属地区".
        if (sub < 2) {
            const QString lanmu = sub == 0 ? QStringLiteral("客户类型") : QStringLiteral("所属地区");
            r.setVariable(QStringLiteral("Lanmu"), lanmu);
            r.columns = {{QStringLiteral("kt_name"), lanmu}, {QStringLiteral("xssl"), QStringLiteral("消费数量"), QStringLiteral("qty")},
                         {QStringLiteral("xsje"), QStringLiteral("消费金额"), QStringLiteral("money")}};
            r.footer = QStringLiteral("合计　消费数量：{{@sum xssl|qty}}　消费金额：{{@sum xsje|money}}");
        } else {
            r.columns = {{QStringLiteral("khname"), QStringLiteral("客户名称")}, quantity,
                         {QStringLiteral("xsje"), QStringLiteral("销售金额"), QStringLiteral("money")}, profit,
                         {QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), QStringLiteral("0.00")}};
        }
        // The item is taken from the labels on the tab, so the heading names the goods shown
        // there. The names set here must match the placeholders in the heading below.
        r.setVariable(QStringLiteral("gSn"), g_sn->text());
        r.setVariable(QStringLiteral("gName"), g_name->text());
        r.setVariable(QStringLiteral("dwName"), dw_name->text());
        r.setVariable(QStringLiteral("ggName"), gg_name->text());
        r.heading = QStringLiteral("商品编号：{{gSn}}　商品名称：{{gName}}　单位：{{dwName}}　规格型号：{{ggName}}<br>"
                                   "统计日期：{{date1}} 至 {{date2}}");
        break;
    }
    case CustomerTab:
        r.title = QStringLiteral("商品销售客户排行统计");
        // The fields are gsn and gname, as in cxGrid4View. The g_sn and g_name of the other lists
        // would not fit this query.
        r.columns = {{QStringLiteral("gsn"), QStringLiteral("商品编号")}, {QStringLiteral("gname"), QStringLiteral("商品名称")},
                     {QStringLiteral("khname"), QStringLiteral("客户名称")}, quantity,
                     {QStringLiteral("xsje"), QStringLiteral("销售金额"), QStringLiteral("money")}, profit, margin};
        r.footer = soldFooter;
        break;
    // The slow movers have no amounts, so the shared footer does not fit and the branch totals
    // purchases, sales and stock itself.
    default:
        r.title = QStringLiteral("商品销售排行统计");
        r.columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")}, {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                     {QStringLiteral("cgsl"), QStringLiteral("采购数量"), QStringLiteral("qty")}, quantity,
                     {QStringLiteral("g_kc"), QStringLiteral("当前库存"), QStringLiteral("qty")},
                     {QStringLiteral("zzbl"), QStringLiteral("周转比率(%)"), QStringLiteral("0.00")}};
        r.footer = QStringLiteral("合计　采购数量：{{@sum cgsl|qty}}　销售数量：{{@sum xssl|qty}}　当前库存：{{@sum g_kc|qty}}");
        warehouse = comCk5;
        break;
    }
    if (warehouse) {
        // The heading prints the text of the chosen item, so the all-warehouses item appears by
        // its caption and needs no special case.
        r.setVariable(QStringLiteral("ckName"), warehouse->currentText().trimmed());
        r.heading = QStringLiteral("仓库：{{ckName}}　统计日期：{{date1}} 至 {{date2}}");
    }
    // Each tab has its own dates, so the period comes from the pair of the current tab.
    const Period p = tabs_->currentPair()->period();
    r.setPeriod(p.from, p.to);
    r.preview(g->query(), this);
}

} // namespace statistics
