/*
 * Reports the sales work of the staff on two main tabs. The detail tab has three inner views, of
 * documents, goods and single lines, which share one period, one salesperson combo and the
 * confirmed conditions; the first two load a lower grid from their current row. The performance
 * tab has its own period and combo and shows either salespeople over their customers or a bar
 * chart drawn from the same query. Searches block the upper grid's signals while its query opens
 * and then load the dependent part themselves, so each search loads it once.
 */
#include "statistics/ywyxstj.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "inventory/documentpreview.h"
#include "platform/chart.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "statistics/ywyxstj_cx.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Ywyxstj> F_Ywyxstj;

namespace {

// Caption of the all-staff entry in both salesperson combos, and also the start of a printed title
// when that entry is selected.
const QString kAllStaffSales = QStringLiteral("所有员工");
// Two decimals, used for the margin columns and for the commission rate.
const QString kMarginFormat = QStringLiteral("0.00");

// A row of widgets, left-aligned.
QWidget* StaffSalesRow(QWidget* parent, const QList<QWidget*>& widgets)
{
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    // Rows are nested in other layouts, so their own margins would add up to visible gaps.
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* x : widgets) l->addWidget(x);
    // The stretch takes the spare width, which keeps the widgets at their natural size on the
    // left.
    l->addStretch(1);
    return w;
}

// A grid over its lines: the upper grid, a caption with its label, the lower grid.
QWidget* UpperAndLower(QWidget* parent, const QString& name, DataGrid* upper, const QString& caption, QLabel* label,
                       DataGrid* lower)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // The factors 3 and 2 divide the height left for the grids: of 500 pixels the upper gets about
    // 300 and the lower about 200.
    l->addWidget(upper, 3);
    l->addWidget(StaffSalesRow(w, {MakeLabel(w, caption), label}));
    l->addWidget(lower, 2);
    return w;
}

// The action is moved into the click handler because the parameter is gone once this returns. It
// runs inside Guarded, like the other handlers of this window.
QPushButton* StaffSalesButton(QWidget* parent, const QString& name, const QString& caption, std::function<void()> action)
{
    return MakeButton(parent, name, caption, [action = std::move(action)] { Guarded(action); });
}

// Lists the widgets of a period row in display order. The labels are made anew for each call,
// while the edits and the menu button belong to the pair passed in.
QList<QWidget*> StaffSalesPeriod(QWidget* parent, PeriodPair* p)
{
    return {MakeLabel(parent, QStringLiteral("查询日期：")), p->from, MakeLabel(parent, QStringLiteral("至")), p->to, p->menu};
}

// A main tab (names: the tab, its commands' row, its selection row): the
// commands, the selection, the body.
QWidget* StaffSalesTab(QWidget* parent, const QStringList& names, const QList<QWidget*>& tools,
                       const QList<QWidget*>& selection, QWidget* body)
{
    auto* tab = new QWidget(parent);
    // names has to hold three entries, as they are read by index without a check.
    tab->setObjectName(names[0]);
    auto* t = new QVBoxLayout(tab);
    auto* toolRow = StaffSalesRow(tab, tools);
    toolRow->setObjectName(names[1]);
    auto* sele = StaffSalesRow(tab, selection);
    sele->setObjectName(names[2]);
    t->addWidget(toolRow);
    t->addWidget(sele);
    t->addWidget(body, 1);
    return tab;
}

} // namespace

// Builds the window in a fixed order: the tab widget, the StatsTabs over it, the two periods, then
// the pages that use them. No statistics are run here.
TF_Ywyxstj::TF_Ywyxstj(QWidget* parent) : TForm(QStringLiteral("F_Ywyxstj"), QStringLiteral("业务员销售统计"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    // The detail tab searches by its selected inner view, the other tab by its choice of table or
    // chart.
    tabs_ = new StatsTabs(this, cxPage, [this](int tab) { tab == DetailTab ? btnSearch1Click() : btnSearch2Click(); });
    tabs_->onEnter([this](int tab) { enterTab(tab); });
    // Each main tab has its own pair of dates, so changing the period of one leaves the other
    // alone.
    period1 = tabs_->addPair(this, {QStringLiteral("tdate1"), QStringLiteral("tdate2"), QStringLiteral("btnMenu")},
                             PeriodEndRule::WholeDay, {DetailTab});
    period2 = tabs_->addPair(this, {QStringLiteral("tdate3"), QStringLiteral("tdate4"), QStringLiteral("btnMenu1")},
                             PeriodEndRule::WholeDay, {PerformanceTab});
    // Both builders need tabs_ and their period to be in place, and the menu after them needs the
    // grids they create.
    QWidget* tab1 = buildDetailTab();
    QWidget* tab2 = buildPerformanceTab();
    SalespersonGridMenu(this, {cxGrid1View, cxGrid2View, cxGrid3View, cxGrid4View}, [this] { btn_ExportClick(); });

    {
        // Adding the first page makes it current and raises currentChanged; blocked, that signal
        // cannot start a search in a half-built window.
        const QSignalBlocker block(cxPage);
        cxPage->addTab(tab1, QStringLiteral("业务员销售明细"));
        cxPage->addTab(tab2, QStringLiteral("业务员业绩统计"));
    }
    auto* l = new QVBoxLayout(this);
    l->addWidget(cxPage, 1);
    resize(1200, 700);
}

// Creates the commands, the selection row and the three inner views of the detail tab. The grids
// come from buildDetailViews, which has to run before they are placed on pages.
QWidget* TF_Ywyxstj::buildDetailTab()
{
    btn_Search1 = StaffSalesButton(this, QStringLiteral("btn_Search1"), QStringLiteral("查询"), [this] { btn_Search1Click(); });
    btn_ChaKan = StaffSalesButton(this, QStringLiteral("btn_ChaKan"), QStringLiteral("查看单据"), [this] { btn_ChaKanClick(); });
    btn_Prin = StaffSalesButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Export = StaffSalesButton(this, QStringLiteral("btn_Export"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    btn_Exit = KeyButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    // Restores the plain caption after KeyButton.
    btn_Exit->setText(QStringLiteral("退出"));
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    comUser->setMinimumWidth(120);
    // F2 runs the first tab's statistics wherever the window stands.
    btnSearch1 = KeyButton(this, QStringLiteral("btnSearch1"), QStringLiteral("统计"), Qt::Key_F2, [this] { btnSearch1Click(); });
    buildDetailViews();
    cxPage2 = new QTabWidget(this);
    cxPage2->setObjectName(QStringLiteral("cxPage2"));
    // The pages go in as documents, goods, lines. btnSearch1Click and the print and view commands
    // switch on this index, so the order has to agree with the view constants.
    cxPage2->addTab(UpperAndLower(this, QStringLiteral("cxTab21"), cxGrid1View, QStringLiteral("单据的详细信息："), Label4,
                                  cxGrid11View),
                    QStringLiteral("销售单据表"));
    cxPage2->addTab(UpperAndLower(this, QStringLiteral("cxTab22"), cxGrid2View, QStringLiteral("商品销售明细："), spxsmx,
                                  cxGrid21View),
                    QStringLiteral("销售商品汇总"));
    cxPage2->addTab(cxGrid3View, QStringLiteral("销售商品明细"));
    // Connected after the pages are added, so that filling the tab widget starts no search. During
    // activation the handler keeps still, because FormActivate itself moves this tab to the
    // documents.
    connect(cxPage2, &QTabWidget::currentChanged, this, [this] {
        if (!tabs_->activating()) Guarded([this] { btnSearch1Click(); });
    });
    QList<QWidget*> bar1 = StaffSalesPeriod(this, period1);
    bar1 << MakeLabel(this, QStringLiteral("业务员名称：")) << comUser << btnSearch1;
    return StaffSalesTab(this, {QStringLiteral("cxTab1"), QStringLiteral("RzPanel1_Btns"), QStringLiteral("RzPanel4_Sele")},
                         {btn_Search1, btn_ChaKan, btn_Prin, btn_Export, btn_Exit}, bar1, cxPage2);
}

// The documents with their lines, the goods with their lines, every line.
void TF_Ywyxstj::buildDetailViews()
{
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("单据合计："));
    cxGrid1View->addColumn(QStringLiteral("rq"), QStringLiteral("开单日期"), 90);
    cxGrid1View->addColumn(QStringLiteral("uname"), QStringLiteral("业务员"), 70);
    cxGrid1View->addColumn(QStringLiteral("ckname"), QStringLiteral("仓库名称"), 80);
    cxGrid1View->addColumn(QStringLiteral("fktype"), QStringLiteral("单据说明"), 80);
    cxGrid1View->addColumn(QStringLiteral("yfje"), QStringLiteral("应收金额"), 90).money().sum();
    cxGrid1View->addColumn(QStringLiteral("sfje"), QStringLiteral("实收金额"), 90).money().sum();
    cxGrid1View->addColumn(QStringLiteral("lr"), QStringLiteral("利润"), 80).money().sum();
    // Margins get no footer sum, since percentages of separate documents do not add up to a
    // meaningful figure.
    cxGrid1View->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 70).format(kMarginFormat).align(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid1View->addColumn(QStringLiteral("aname"), QStringLiteral("操作员"), 70);
    cxGrid1View->addColumn(QStringLiteral("khname"), QStringLiteral("客户名称"), 120);
    cxGrid1View->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 140);
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Xstj")));
    // Moving to another document reloads its lines. During activation this is skipped, and
    // btnSearch1Click blocks the signal while it opens the documents.
    connect(cxGrid1View, &DataGrid::currentRowChanged, this, [this] {
        if (!tabs_->activating()) Guarded([this] { setYwyDetailList(); });
    });
    connect(cxGrid1View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_ChaKanClick(); }); });
    cxGrid11View = SalespersonDocumentLinesGrid(this);
    cxGrid11View->setQuery(F_DataModule->query(QStringLiteral("Q_Xstj1")));
    Label4 = MakeLabel(this, QString(), QStringLiteral("Label4"));

    cxGrid2View = new DataGrid(this, QStringLiteral("cxGrid2View"));
    // Not shown, but setYwyDetailList2 reads this code from the query to find the item's sales.
    cxGrid2View->addColumn(QStringLiteral("g_sn"), QString()).hidden();
    cxGrid2View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140).count(QStringLiteral("合计："));
    cxGrid2View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid2View->addColumn(QStringLiteral("sl"), QStringLiteral("销售数量"), 80).quantity();
    cxGrid2View->addColumn(QStringLiteral("zje"), QStringLiteral("销售总金额"), 100).money().sum();
    cxGrid2View->addColumn(QStringLiteral("lr"), QStringLiteral("利润"), 90).money().sum();
    cxGrid2View->addColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 80).quantity().sum();
    cxGrid2View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid2View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    cxGrid2View->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_Xstj2")));
    // The same pattern as for the documents, with the sales of the selected goods item below.
    connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] {
        if (!tabs_->activating()) Guarded([this] { setYwyDetailList2(); });
    });
    cxGrid21View = new DataGrid(this, QStringLiteral("cxGrid21View"));
    cxGrid21View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("单据合计："));
    cxGrid21View->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90);
    cxGrid21View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid21View->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 70).money();
    cxGrid21View->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 70).money();
    cxGrid21View->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid21View->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid21View->addColumn(QStringLiteral("gl_lr"), QStringLiteral("利润"), 80).money().sum();
    cxGrid21View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid21View->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    // The customer's name arrives in the field ghs_name, here and in the grid of single lines.
    cxGrid21View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 120);
    cxGrid21View->setQuery(F_DataModule->query(QStringLiteral("Q_Xstj3")));
    spxsmx = MakeLabel(this, QString(), QStringLiteral("spxsmx"));

    cxGrid3View = new DataGrid(this, QStringLiteral("cxGrid3View"));
    cxGrid3View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130).count(QStringLiteral("记录数："));
    cxGrid3View->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("销售日期"), 90);
    cxGrid3View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    cxGrid3View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid3View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3View->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 70).money();
    cxGrid3View->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 70).money();
    cxGrid3View->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid3View->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid3View->addColumn(QStringLiteral("gl_lr"), QStringLiteral("利润"), 80).money().sum();
    cxGrid3View->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 70).format(kMarginFormat).align(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid3View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    // Hidden on screen, yet btn_PrinClick prints the field, so the query has to keep supplying it.
    cxGrid3View->addColumn(QStringLiteral("color_name"), QString()).hidden();
    cxGrid3View->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 120);
    cxGrid3View->setQuery(F_DataModule->query(QStringLiteral("Q_Xstj4")));
    connect(cxGrid3View, &DataGrid::rowDoubleClicked, this, [this] { Guarded([this] { btn_ChaKanClick(); }); });
}

// Creates the commands and the selection row of the performance tab around its own period and
// combo. The table and the chart share one page and are exchanged by the two radio buttons.
QWidget* TF_Ywyxstj::buildPerformanceTab()
{
    // Leads to the documents view of the detail tab without opening a document. If another inner
    // view was selected there, changing to the documents runs their search.
    btn_Chakan2 = StaffSalesButton(this, QStringLiteral("btn_Chakan2"), QStringLiteral("查看单据"), [this] {
        cxPage->setCurrentIndex(DetailTab);
        cxPage2->setCurrentIndex(DocumentsView);
    });
    btn_Prin2 = StaffSalesButton(this, QStringLiteral("btn_Prin2"), QStringLiteral("打印"), [this] { btn_Prin2Click(); });
    btn_Export2 = StaffSalesButton(this, QStringLiteral("btn_Export2"), QStringLiteral("导出"), [this] { btn_ExportClick(); });
    // Made without a key, as Escape already belongs to btn_Exit and one shortcut on two buttons of
    // a window would be ambiguous.
    btn_Exit2 = MakeButton(this, QStringLiteral("btn_Exit2"), QStringLiteral("退出"), [this] { close(); });
    comUser1 = MakeCombo(this, QStringLiteral("comUser1"));
    comUser1->setMinimumWidth(120);
    btnSearch2 = StaffSalesButton(this, QStringLiteral("btnSearch2"), QStringLiteral("统计(F2)"), [this] { btnSearch2Click(); });
    rBg = new QRadioButton(QStringLiteral("表格显示"), this);
    rBg->setObjectName(QStringLiteral("rBg"));
    rTb = new QRadioButton(QStringLiteral("图形显示"), this);
    rTb->setObjectName(QStringLiteral("rTb"));
    // Checked before buildPerformanceViews connects toggled, so the initial state starts no
    // search.
    rBg->setChecked(true);
    buildPerformanceViews();
    auto* cxPage3 = new QTabWidget(this);
    cxPage3->setObjectName(QStringLiteral("cxPage3"));
    cxPage3->addTab(performanceViews, QStringLiteral("业绩列表"));
    QList<QWidget*> bar2 = StaffSalesPeriod(this, period2);
    bar2 << MakeLabel(this, QStringLiteral("业务员名称：")) << comUser1 << btnSearch2 << rBg << rTb;
    return StaffSalesTab(this, {QStringLiteral("cxTab2"), QStringLiteral("RzPanel1"), QStringLiteral("RzPanel2")},
                         {btn_Chakan2, btn_Prin2, btn_Export2, btn_Exit2}, bar2, cxPage3);
}

// The salespeople over their customers' amounts, or the chart of their sales.
void TF_Ywyxstj::buildPerformanceViews()
{
    cxGrid4View = new DataGrid(this, QStringLiteral("cxGrid4View"));
    // Columns with the same band text stand under a common heading. The blank text leaves the code
    // and the name without a visible one.
    cxGrid4View->addColumn(QStringLiteral("u_sn"), QString()).hidden().band(QStringLiteral(" "));
    cxGrid4View->addColumn(QStringLiteral("u_name"), QStringLiteral("业务员名称"), 100).band(QStringLiteral(" ")).count(QStringLiteral("业务员数量:"));
    const QString sales = QStringLiteral("销售商品往来金额"), settled = QStringLiteral("结账金额"), commission = QStringLiteral("员工提成");
    cxGrid4View->addColumn(QStringLiteral("yfje"), QStringLiteral("销售金额"), 100).band(sales).money().sum();
    cxGrid4View->addColumn(QStringLiteral("thje"), QStringLiteral("退货金额"), 90).band(sales).money().sum();
    cxGrid4View->addColumn(QStringLiteral("hjje"), QStringLiteral("合计金额"), 100).band(sales).money().sum();
    cxGrid4View->addColumn(QStringLiteral("sfje"), QStringLiteral("已回收金额"), 100).band(settled).money().sum();
    cxGrid4View->addColumn(QStringLiteral("wfje"), QStringLiteral("未回收金额"), 100).band(settled).money().sum();
    // A rate per person, shown without a sum; the amounts in the next column are summed.
    cxGrid4View->addColumn(QStringLiteral("u_tc"), QStringLiteral("提成比例"), 70).band(commission).format(kMarginFormat);
    cxGrid4View->addColumn(QStringLiteral("tcje"), QStringLiteral("提成金额"), 90).band(commission).money().sum();
    cxGrid4View->setQuery(F_DataModule->query(QStringLiteral("Q_Xstj5")));
    // The customers are loaded only while the table is selected. In chart mode the lower grid is
    // out of sight, and changing back to the table runs the search again.
    connect(cxGrid4View, &DataGrid::currentRowChanged, this, [this] {
        if (!tabs_->activating() && rBg->isChecked()) Guarded([this] { setYwyDetailList3(); });
    });
    cxGrid5View = new DataGrid(this, QStringLiteral("cxGrid5View"));
    cxGrid5View->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160).count(QStringLiteral("客户合计："));
    cxGrid5View->addColumn(QStringLiteral("hjje"), QStringLiteral("销售合计金额"), 110).money().sum();
    cxGrid5View->addColumn(QStringLiteral("yfje"), QString()).hidden();
    cxGrid5View->addColumn(QStringLiteral("thje"), QString()).hidden();
    cxGrid5View->addColumn(QStringLiteral("sfje"), QStringLiteral("已回收金额"), 110).money().sum();
    cxGrid5View->addColumn(QStringLiteral("wfje"), QStringLiteral("未回收金额"), 110).money().sum();
    cxGrid5View->setQuery(F_DataModule->query(QStringLiteral("Q_Xstj6")));
    ywmx = MakeLabel(this, QString(), QStringLiteral("ywmx"));
    DBChart_Tjh = new QueryChart(this, QStringLiteral("DBChart_Tjh"));
    DBChart_Tjh->setTitle(QStringLiteral("员工销售额分析"));
    auto* table = UpperAndLower(this, QStringLiteral("RzPanel_Bg"), cxGrid4View, QStringLiteral("各客户业务金额明细："), ywmx,
                                cxGrid5View);
    // Page 0 is the table and page 1 the chart; the radio handler and enterTab use these numbers.
    performanceViews = new QStackedWidget(this);
    performanceViews->setObjectName(QStringLiteral("cxTab31"));
    performanceViews->addWidget(table);
    auto* chartPanel = new QWidget(this);
    chartPanel->setObjectName(QStringLiteral("RzPanel_Tx"));
    auto* cp = new QVBoxLayout(chartPanel);
    cp->setContentsMargins(0, 0, 0, 0);
    cp->addWidget(DBChart_Tjh);
    performanceViews->addWidget(chartPanel);
    // One change of mode raises toggled on both buttons, once with false and once with true.
    for (QRadioButton* r : {rBg, rTb})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Letting just the checked button through gives one search per change instead of two.
            if (!on) return;
            performanceViews->setCurrentIndex(rBg->isChecked() ? 0 : 1);
            // The search is repeated because it fills only the part belonging to the selected
            // mode: the customers for the table, the bars for the chart.
            if (!tabs_->activating()) Guarded([this] { btnSearch2Click(); });
        });
}

// Brings the detail side back to the documents view and preselects the requested person, then
// renews the decimal formats of the grids listed below.
void TF_Ywyxstj::FormActivate()
{
    // The customer of "查询" goes; its warehouse and kind stay.
    customerCode_.clear();
    unmatchedStaff_.clear();
    tabs_->activate([this] {
        Label4->clear();
        // A requested name that the combo lacks is kept, so that filter can still ask for it.
        // Emptying the request afterwards confines it to this showing.
        unmatchedStaff_ = FillSalespersonCombo(comUser, kAllStaffSales, request_.staffName);
        request_ = {};
        // Done inside the activation, where the handler of cxPage2 does not search on the change.
        cxPage2->setCurrentIndex(DocumentsView);
    });
    for (DataGrid* g : {cxGrid1View, cxGrid11View, cxGrid2View, cxGrid21View, cxGrid3View, cxGrid5View}) ApplyDecimalFormats(g);
}

// Entering the detail tab changes nothing here, so its lists and selection stay as they were. For
// the performance tab the dates and the combo are set first, because the search at the end reads
// them.
void TF_Ywyxstj::enterTab(int tab)
{
    if (tab != PerformanceTab) return;
    // The performance tab starts afresh each time it is entered.
    const QDate today = QDate::currentDate();
    // From the first of the current month to today: on 15 March that is 1 to 15 March.
    period2->setDates(QDate(today.year(), today.month(), 1), today);
    FillSalespersonCombo(comUser1, kAllStaffSales, {});
    {
        // Checking rBg would raise its toggled signal and run a search in addition to the one
        // below. rTb may still report that it was unchecked, which its handler ignores. Since the
        // blocked handler cannot change the page, the page is set by hand.
        const QSignalBlocker block(rBg);
        rBg->setChecked(true);
        performanceViews->setCurrentIndex(0);
    }
    btnSearch2Click();
}

// Gathers the selection of the detail tab; the period and combo of the performance tab have no
// part in it. A combo index above 0 gives the shown name, 0 gives no name, and -1 gives the
// unmatched name of a request, so an unknown person is not replaced by all staff.
StaffSalesFilter TF_Ywyxstj::filter() const
{
    StaffSalesFilter f;
    f.period = period1->period();
    if (comUser->currentIndex() > 0) f.staffName = comUser->currentText();
    else if (comUser->currentIndex() < 0) f.staffName = unmatchedStaff_;
    f.customerCode = customerCode_;
    f.conditions = conditions_.current();
    return f;
}

// Runs the statement of the selected inner view only; the other two keep what they had until they
// are turned to, which searches again.
void TF_Ywyxstj::btnSearch1Click()
{
    const StaffSalesFilter f = filter();
    switch (cxPage2->currentIndex()) {
    case DocumentsView: {
        {
            // Without the block, a row change raised by the opening query would load the lines and
            // the call below would load them a second time.
            const QSignalBlocker block(cxGrid1View);
            OpenStatement(cxGrid1View->query(), StaffSalesDocumentsSql(f));
        }
        setYwyDetailList();
        break;
    }
    case GoodsView: {
        {
            // Blocked for the same reason as the documents grid, with the sales of the item loaded
            // below.
            const QSignalBlocker block(cxGrid2View);
            OpenStatement(cxGrid2View->query(), StaffSalesGoodsSql(f));
        }
        setYwyDetailList2();
        break;
    }
    case LinesView: OpenStatement(cxGrid3View->query(), StaffSalesLinesSql(f)); break;
    default: break;
    }
}

// Follows the current row of the documents grid. The label shows number, salesperson and customer
// and is cleared first, so an empty list leaves no old text or lines behind.
void TF_Ywyxstj::setYwyDetailList()
{
    Label4->clear();
    Query* docs = cxGrid1View->query();
    Query* lines = cxGrid11View->query();
    if (!HasRow(cxGrid1View)) {
        lines->close();
        return;
    }
    const QString docNo = docs->str(QStringLiteral("djh"));
    Label4->setText(docNo + QStringLiteral("  ") + docs->str(QStringLiteral("uname")) + QStringLiteral("  ") +
                    docs->str(QStringLiteral("khname")));
    const SqlText t = StaffSalesDocumentLinesSql(docNo);
    // When there is no statement for the number, closing the query takes away the lines of the
    // previous document.
    if (t.sql.isEmpty()) lines->close();
    else OpenStatement(lines, t);
}

// Shows the sales of the goods item in the current row, or empties the label and the lower grid
// when there is none.
void TF_Ywyxstj::setYwyDetailList2()
{
    spxsmx->clear();
    if (!HasRow(cxGrid2View)) {
        cxGrid21View->query()->close();
        return;
    }
    Query* goods = cxGrid2View->query();
    spxsmx->setText(goods->str(QStringLiteral("g_name")));
    // The statement receives the goods code alone, so the period, person and conditions of the
    // upper grid do not narrow this list.
    OpenStatement(cxGrid21View->query(), StaffSalesGoodsHistorySql(goods->str(QStringLiteral("g_sn"))));
}

// Loads the performance of the staff for the second period, then fills what the selected mode
// shows. In table mode that is the customers of the current row; in chart mode the method goes on
// to plot.
void TF_Ywyxstj::btnSearch2Click()
{
    // The person is chosen by code here, whereas the detail tab filters by name. A code of "-1" is
    // passed on as an empty one, and another code, such as "7", goes through unchanged.
    const QString code = CxComboItemCode(comUser1, comUser1->currentIndex());
    {
        const QSignalBlocker block(cxGrid4View);
        OpenStatement(cxGrid4View->query(),
                      StaffPerformanceSql(period2->period(), code == QStringLiteral("-1") ? QString() : code));
    }
    if (rBg->isChecked()) {
        setYwyDetailList3();
        return;
    }
    // Draws from the query just opened for the grid, so table and chart show the same rows. Each
    // bar is a person's yfje, the sales amount before the returns in thje.
    DBChart_Tjh->plot(cxGrid4View->query(), QStringLiteral("u_name"), QStringLiteral("yfje"), QueryChart::Kind::Bars, QString());
    DBChart_Tjh->setLegendVisible(false);
    DBChart_Tjh->setTitle(QStringLiteral("员工销售额分析"));
}

// Lists the customers of the salesperson in the current row, found by the hidden code u_sn, since
// the label's name need not be unique. It uses the same period as the upper grid's search.
void TF_Ywyxstj::setYwyDetailList3()
{
    ywmx->clear();
    if (!HasRow(cxGrid4View)) {
        cxGrid5View->query()->close();
        return;
    }
    Query* staff = cxGrid4View->query();
    ywmx->setText(staff->str(QStringLiteral("u_name")));
    OpenStatement(cxGrid5View->query(), StaffCustomerBreakdownSql(period2->period(), staff->str(QStringLiteral("u_sn"))));
}

// Asks for conditions for the documents and lines views; the goods view offers no dialog and
// returns at once. Cancelling changes nothing, while confirming replaces the earlier conditions
// and the customer before searching.
void TF_Ywyxstj::btn_Search1Click()
{
    if (cxPage2->currentIndex() == GoodsView) return;
    const auto c = AskStaffSalesConditions();
    if (!c) return;
    // Assigned by position, so warehouse and kind have to stand in the order of the fields of the
    // conditions type.
    conditions_.confirm({c->warehouseName, c->documentKind});
    customerCode_ = c->partner.code;
    btnSearch1Click();
}

// Finds the document according to the inner view: the current row of the documents, or the number
// held by a line.
void TF_Ywyxstj::btn_ChaKanClick()
{
    switch (cxPage2->currentIndex()) {
    case DocumentsView: {
        if (!HasRow(cxGrid1View)) return;
        Query* q = cxGrid1View->query();
        inventory::PreviewDocument(q->str(QStringLiteral("djh")), this,
                                   {q->str(QStringLiteral("ckname")), q->str(QStringLiteral("rq")), q->str(QStringLiteral("uname"))});
        break;
    }
    case GoodsView:
        // A goods row sums up many sales, so the document comes from the selected line in the grid
        // below it.
        inventory::PreviewListedDocument(cxGrid21View->query(), QStringLiteral("gl_djh"), QStringLiteral("gl_kdrq"), this);
        break;
    default:
        inventory::PreviewListedDocument(cxGrid3View->query(), QStringLiteral("gl_djh"), QStringLiteral("gl_kdrq"), this);
        break;
    }
}

// Picks the grid that printing and exporting work on. The main tab is tested first, because
// cxPage2 keeps its index while the performance tab is in front. Each path returns a grid, with
// the single lines as the default.
DataGrid* TF_Ywyxstj::innerGrid() const
{
    if (tabs_->current() == PerformanceTab) return cxGrid4View;
    switch (cxPage2->currentIndex()) {
    case DocumentsView: return cxGrid1View;
    case GoodsView: return cxGrid2View;
    default: return cxGrid3View;
    }
}

// Prints the selected inner view of the detail tab. The performance grid is turned away here
// because btn_Prin2Click has its own report for it, and a view without rows prints nothing.
void TF_Ywyxstj::btn_PrinClick()
{
    DataGrid* g = innerGrid();
    if (!g || g == cxGrid4View || !HasRow(g)) return;
    using C = ListReportColumn;
    // These helpers attach a format name to a column; columns written as plain pairs carry field
    // and caption alone.
    const auto money = [](const QString& f, const QString& c) { return C{f, c, QStringLiteral("money")}; };
    const auto qty = [](const QString& f, const QString& c) { return C{f, c, QStringLiteral("qty")}; };
    ListReport r;
    // The combo's text opens the title, so with all staff selected the goods report is headed
    // 所有员工商品销售汇总表.
    const QString person = comUser->currentText();
    switch (cxPage2->currentIndex()) {
    case DocumentsView: {
        // The list goes person by person; the grid keeps that order afterwards.
        {
            // Reopening the query can raise row changes; they are held back so that the lines are
            // loaded once, after the new order is in place.
            const QSignalBlocker block(cxGrid1View);
            OpenStatement(cxGrid1View->query(), StaffSalesDocumentsSql(filter(), true));
        }
        // The current row may be another document after reopening, so label and lines have to be
        // brought in step with it.
        setYwyDetailList();
        r.title = person + QStringLiteral("销售明细单据表");
        r.setVariable(QStringLiteral("title"), r.title);
        r.columns = {{QStringLiteral("uname"), QStringLiteral("业务员")}, {QStringLiteral("djh"), QStringLiteral("单据号")},
                     {QStringLiteral("rq"), QStringLiteral("开单日期")}, {QStringLiteral("fktype"), QStringLiteral("单据说明")},
                     money(QStringLiteral("yfje"), QStringLiteral("应收金额")), money(QStringLiteral("sfje"), QStringLiteral("实收金额")),
                     money(QStringLiteral("lr"), QStringLiteral("利润")), {QStringLiteral("ckname"), QStringLiteral("仓库名称")},
                     {QStringLiteral("khname"), QStringLiteral("客户名称")}, {QStringLiteral("dnote"), QStringLiteral("备注")}};
        // The fields named in the sums have to exist in the query under exactly these names.
        r.footer = QStringLiteral("应收金额合计：{{@sum yfje|money}}　实收金额合计：{{@sum sfje|money}}");
        break;
    }
    case GoodsView:
        r.title = person + QStringLiteral("商品销售汇总表");
        r.setVariable(QStringLiteral("title"), r.title);
        r.columns = {{QStringLiteral("g_sn"), QStringLiteral("商品编号")}, {QStringLiteral("g_name"), QStringLiteral("商品名称")},
                     {QStringLiteral("dw_name"), QStringLiteral("单位")}, {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                     {QStringLiteral("color_name"), QStringLiteral("颜色")}, qty(QStringLiteral("sl"), QStringLiteral("数量")),
                     money(QStringLiteral("zje"), QStringLiteral("总金额")), qty(QStringLiteral("g_kc"), QStringLiteral("库存数量"))};
        r.footer = QStringLiteral("记录数：{{@count}}　合计 数量：{{@sum sl|qty}}　总金额：{{@sum zje|money}}");
        break;
    default:
        r.title = person + QStringLiteral("商品销售明细表");
        r.setVariable(QStringLiteral("title"), r.title);
        r.columns = {{QStringLiteral("gl_djh"), QStringLiteral("销售单号")}, {QStringLiteral("gl_kdrq"), QStringLiteral("开单日期")},
                     {QStringLiteral("g_name"), QStringLiteral("商品名称")}, {QStringLiteral("dw_name"), QStringLiteral("单位")},
                     {QStringLiteral("gg_name"), QStringLiteral("规格型号")}, {QStringLiteral("color_name"), QStringLiteral("颜色")},
                     money(QStringLiteral("gl_dj"), QStringLiteral("单价")), qty(QStringLiteral("gl_sl"), QStringLiteral("数量")),
                     money(QStringLiteral("gl_zje"), QStringLiteral("总金额"))};
        r.footer = QStringLiteral("记录数：{{@count}}　合计 数量：{{@sum gl_sl|qty}}　总金额：{{@sum gl_zje|money}}");
        break;
    }
    const Period p = period1->period();
    // Set after the switch, so it applies to whichever of the three reports was described.
    r.setPeriod(p.from, p.to);
    r.preview(g->query(), this);
}

// Prints the salespeople's figures from the rows of the upper grid, in table and chart mode alike,
// because both modes fill the same query. Without rows there is no preview.
void TF_Ywyxstj::btn_Prin2Click()
{
    if (!HasRow(cxGrid4View)) return;
    using C = ListReportColumn;
    const auto money = [](const QString& f, const QString& c) { return C{f, c, QStringLiteral("money")}; };
    ListReport r;
    r.title = QStringLiteral("业务员业绩统计");
    r.columns = {{QStringLiteral("u_name"), QStringLiteral("业务员名称")},
                 money(QStringLiteral("yfje"), QStringLiteral("销售金额")),
                 money(QStringLiteral("thje"), QStringLiteral("退货金额")),
                 money(QStringLiteral("hjje"), QStringLiteral("合计金额")),
                 money(QStringLiteral("sfje"), QStringLiteral("已收回金额")),
                 money(QStringLiteral("wfje"), QStringLiteral("未收回金额")),
                 {QStringLiteral("u_tc"), QStringLiteral("提成比例"), kMarginFormat},
                 money(QStringLiteral("tcje"), QStringLiteral("提成金额"))};
    r.footer = QStringLiteral("合计　销售金额：{{@sum yfje|money}}　退货金额：{{@sum thje|money}}　合计金额：{{@sum hjje|money}}　"
                              "已收回金额：{{@sum sfje|money}}　未收回金额：{{@sum wfje|money}}　提成金额：{{@sum tcje|money}}");
    const Period p = period2->period();
    r.setPeriod(p.from, p.to);
    r.preview(cxGrid4View->query(), this);
}

// Serves the export buttons of both main tabs and the grids' menu; innerGrid decides what is
// exported. On the performance tab that is the list of salespeople, even while the chart is
// showing.
void TF_Ywyxstj::btn_ExportClick()
{
    if (DataGrid* g = innerGrid()) ExportGridWithDialog(g, this);
}

} // namespace statistics
