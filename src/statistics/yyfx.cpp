/*
 * Builds the business analysis window: an overview of figures for a period and warehouse, and two
 * lists, by day and by month, that can also be shown as bar charts. StatsTabs passes control to
 * enterTab, which sets a tab's default range and runs it, and to runTab, which repeats the
 * statistic with the values on screen. The list tabs open their statement in the query behind the
 * grid, and the chart, the report and the export all work from that query or grid. The overview
 * keeps its results in the labels of figures_, filled by btnSearch1Click and read again for
 * printing. OverviewGroups is the common source of the window's layout and the printed page, so a
 * figure's name has to agree in the group list, the label map and the template.
 */
#include "statistics/yyfx.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "core/textutil.h"
#include "finance/cwbb.h"
#include "inventory/bsby.h"
#include "inventory/kccx.h"
#include "inventory/kcdb.h"
#include "platform/chart.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/listreport.h"
#include "platform/msgbox.h"
#include "platform/report.h"
#include "statistics/spcgtj.h"
#include "statistics/spxsph.h"
#include "statistics/spxstj.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

// A QPointer turns null by itself when the window is destroyed, so a later opening does not follow
// a dangling pointer.
QPointer<TF_Yyfx> F_Yyfx;

namespace {

// A group's caption on the overview that opens the detailed window: bold and
// underlined, red while the mouse is over it.
class AnalysisLink : public QLabel {
public:
    // The action is held by value and runs through Guarded, as the button handlers of this window
    // do.
    AnalysisLink(QWidget* parent, const QString& name, const QString& caption, std::function<void()> open)
        : QLabel(caption, parent), open_(std::move(open))
    {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        // The resting style goes through hover as well, so the label looks the same before the
        // first visit of the mouse as after it leaves.
        hover(false);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Qt keeps sending the mouse to the widget that was pressed, so the release can arrive
        // from outside the label. Testing the position lets the user cancel by dragging off before
        // letting go.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Guarded(open_);
    }
    void enterEvent(QEnterEvent*) override { hover(true); }
    void leaveEvent(QEvent*) override { hover(false); }

private:
    void hover(bool on)
    {
        setStyleSheet(QStringLiteral("font-weight: bold; text-decoration: underline; color: %1;")
                          .arg(on ? QStringLiteral("red") : QStringLiteral("#1c3f94")));
    }
    std::function<void()> open_;
};

// What the charts show for the item of "显示内容：" / "统计内容：".
QString ChartColumn(const QComboBox* c, bool daily)
{
    // The order follows the entries of ChartContentCombo: amount, quantity, profit. A change to
    // one list needs the same change in the other two. Index 1, for example, gives yy_xssl by day
    // and xssl by month.
    static const QStringList dailyColumns{QStringLiteral("yy_xsje"), QStringLiteral("yy_xssl"), QStringLiteral("yy_xslr")};
    static const QStringList monthlyColumns{QStringLiteral("xsje"), QStringLiteral("xssl"), QStringLiteral("xslr")};
    // An empty combo reports index -1; the bound turns that into 0, so the amount column is used
    // instead of an empty column name.
    return (daily ? dailyColumns : monthlyColumns).value(qBound(0, c->currentIndex(), 2));
}

QComboBox* ChartContentCombo(QWidget* parent, const QString& name)
{
    QComboBox* c = MakeCombo(parent, name);
    // Adding the first items to an empty combo selects entry 0 and emits currentIndexChanged. The
    // callers connect that signal after this function returns, so building the tab draws no chart.
    c->addItems({QStringLiteral("销售金额"), QStringLiteral("销售数量"), QStringLiteral("销售利润")});
    return c;
}

QSpinBox* Spin(QWidget* parent, const QString& name, int low, int high)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // Setting the range also pulls the value into it: a year box starts at 1900 and a month box at
    // 1 until enterTab sets the real values.
    s->setRange(low, high);
    return s;
}

// The overview's groups: the link label, then its figures in rows of two
// (label name and caption).
struct OverviewGroup {
    // The link name is the label's object name, the key of the window to open and the key for the
    // left or right column. A figure's name is its key in figures_ and its placeholder in the
    // printed template.
    QString link, caption;
    QList<QPair<QString, QString>> figures;
};

// Figure names have to be unique across all groups and differ from date1, date2, date3 and week,
// because they share one map in which a second insert replaces the first label. The list is built
// on the first call and then shared.
const QList<OverviewGroup>& OverviewGroups()
{
    static const QList<OverviewGroup> groups = {
        {"cgqk", "采购情况", {{"cgds", "采购单数："}, {"cgthds", "退货单数："}, {"cgsl", "采购数量："}, {"cgje", "采购金额："},
                              {"cgthsl", "退货数量："}, {"cgthje", "退货金额："}, {"cgzsl", "合计 总数量："}, {"cgzje", "总金额："}}},
        {"xsqk", "销售情况", {{"xsds", "销售单数："}, {"xsthds", "退货单数："}, {"xssl", "销售数量："}, {"xsje", "销售金额："},
                              {"xsthsl", "退货数量："}, {"xsthje", "退货金额："}, {"xszsl", "合计 总数量："}, {"xszje", "总金额："}}},
        {"kcdbqk", "库存调拨情况", {{"djzs", "单据总数："}, {"dczl", "调出总量："}, {"drzl", "调入总量："}}},
        {"bsbyqk", "报损报溢情况", {{"bsds", "报损单数："}, {"byds", "报溢单数："}, {"bssl", "报损数量："}, {"bsje", "报损金额："},
                                  {"bysl", "报溢数量："}, {"byje", "报溢金额："}}},
        {"kczk", "库存状况", {{"kczl", "库存总量："}, {"kczj", "库存总价："}}},
        {"fkskqk", "付款收款情况", {{"ghsds", "向供货商付款单数："}, {"khds", "向客户收款单数："}, {"yfghs", "应付供货商："},
                                  {"sfghs", "实付供货商："}, {"yskh", "应收客户："}, {"sskh", "实收客户："}}},
        {"cwfx", "财务分析", {{"xscb", "销售成本："}, {"xslr", "销售利润："}, {"xsmll", "销售毛利率："}}},
    };
    return groups;
}

// The colour of a figure: quantities other than the stock blue, amounts red,
// the transfer count and the margin black, other counts as the window.
QString FigureColour(const QString& name)
{
    // The returned style also decides the width of a label: buildOverviewTab looks for "red" in it
    // to recognise an amount. A new amount therefore belongs in the red list, or its label gets
    // the narrow minimum width.
    static const QStringList blue{"cgsl", "cgthsl", "cgzsl", "xssl", "xsthsl", "xszsl", "dczl", "drzl", "bssl", "bysl"};
    static const QStringList red{"cgje", "cgthje", "cgzje", "xsje", "xsthje", "xszje", "bsje", "byje", "kczj",
                                 "yfghs", "sfghs", "yskh", "sskh", "xscb", "xslr"};
    if (blue.contains(name)) return QStringLiteral("color: blue;");
    if (red.contains(name)) return QStringLiteral("color: red;");
    if (name == QLatin1String("djzs") || name == QLatin1String("xsmll")) return QStringLiteral("color: black;");
    // An empty style leaves the label with the colour it inherits from the window.
    return {};
}

// The printed overview: the groups of the window, filled from its labels.
QString OverviewTemplate()
{
    QString t = QStringLiteral("{{page size=A4 orientation=portrait margins=15}}"
                               "<h2 align=\"center\">营业(综合)分析</h2>"
                               "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><tr>"
                               "<td>统计时间：{{date1}} 至 {{date2}}</td><td align=\"right\">当前时间：{{date3}} {{week}}</td>"
                               "</tr></table>");
    for (const OverviewGroup& g : OverviewGroups()) {
        t += QStringLiteral("<h4>%1</h4><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">").arg(g.caption);
        // Figures are laid out two to a row, four cells wide. The financial group has three
        // figures, so its second row holds xsmll and a blank pair that keeps the columns aligned.
        for (int i = 0; i < g.figures.size(); i += 2) {
            t += QStringLiteral("<tr>");
            for (int j = i; j < i + 2; ++j) {
                // The transfer-in quantity is left off the page. With djzs and dczl in the first
                // row of that group, its second row consists of blank cells, and
                // loadOverviewReport sets no variable for drzl.
                if (j >= g.figures.size() || g.figures[j].first == QLatin1String("drzl")) {
                    t += QStringLiteral("<td width=\"25%\"></td><td width=\"25%\"></td>");
                    continue;
                }
                // On paper the transfer group has its own captions: the count becomes 调拨单数 and the
                // remaining quantity, dczl, stands for the transfer quantity as a whole. The other
                // groups print the captions of the window.
                const QString caption = g.link == QLatin1String("kcdbqk") && g.figures[j].first == QLatin1String("djzs")
                                            ? QStringLiteral("调拨单数：")
                                        : g.link == QLatin1String("kcdbqk") ? QStringLiteral("调拨数量：")
                                                                             : g.figures[j].second;
                // Both values go in with one arg call, so a percent sign in a caption could not be
                // mistaken for the second place marker. The result for cgds is the placeholder
                // {{cgds}}, filled from the label of that name.
                t += QStringLiteral("<td width=\"25%\">%1</td><td width=\"25%\">{{%2}}</td>").arg(caption, g.figures[j].first);
            }
            t += QStringLiteral("</tr>");
        }
        t += QStringLiteral("</table>");
    }
    t += QStringLiteral("<p align=\"right\">操作员：{{aName}}</p>");
    return t;
}

} // namespace

// The order matters: the period pairs have to exist before the pages that place them in their
// bars, and the daily page has to be built before the monthly one, which uses its popup menu.
TF_Yyfx::TF_Yyfx(QWidget* parent) : TForm(QStringLiteral("F_Yyfx"), QStringLiteral("营业分析"), parent)
{
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    tabs_ = new StatsTabs(this, cxPage, [this](int tab) { runTab(tab); });
    tabs_->onEnter([this](int tab) { enterTab(tab); });
    period1 = tabs_->addPair(this, {QStringLiteral("tdate11"), QStringLiteral("tdate12"), QStringLiteral("btnMenu1")},
                             PeriodEndRule::WholeDay, {OverviewTab});
    period2 = tabs_->addPair(this, {QStringLiteral("tdate21"), QStringLiteral("tdate22"), QStringLiteral("btnMenu2")},
                             PeriodEndRule::WholeDay, {DailyTab});
    cxPage->addTab(buildOverviewTab(), QStringLiteral("综合分析"));
    cxPage->addTab(buildDailyTab(), QStringLiteral("按日分析"));
    cxPage->addTab(buildMonthlyTab(), QStringLiteral("按月分析"));

    bindKey(Qt::Key_F2, [this] { tabs_->runCurrent(); });
    // Today's statistic exists for the overview alone, so F3 does nothing on the list tabs, while
    // F2 goes to whichever tab is current.
    bindKey(Qt::Key_F3, [this] {
        if (tabs_->current() == OverviewTab) btnSearch11Click();
    });
    bindKey(Qt::Key_Escape, [this] { close(); });

    auto* l = new QVBoxLayout(this);
    l->addWidget(cxPage);
    resize(1000, 680);
}

QWidget* TF_Yyfx::buildOverviewTab()
{
    auto* page = new QWidget(this);
    comCk = MakeCombo(page, QStringLiteral("comCk"));
    // Filling the combo and resetting its index in FormActivate emit this signal too. The
    // activating test keeps those changes from starting a statistic while the warehouse list is
    // still being set up.
    connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (!tabs_->activating()) Guarded([this] { btnSearch1Click(); });
    });
    btnSearch1 = MakeButton(page, QStringLiteral("btnSearch1"), QStringLiteral("统计(F2)"), [this] { Guarded([this] { btnSearch1Click(); }); });
    btnSearch11 = MakeButton(page, QStringLiteral("btnSearch11"), QStringLiteral("今日统计(F3)"),
                             [this] { Guarded([this] { btnSearch11Click(); }); });
    btn_Prin = MakeButton(page, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { Guarded([this] { btn_PrinClick(); }); });
    btn_Exit = MakeButton(page, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    auto* tools = new QHBoxLayout;
    tools->addWidget(btn_Prin);
    tools->addWidget(btn_Exit);
    tools->addStretch(1);
    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(page, QStringLiteral("统计时间：")));
    bar->addWidget(period1->from);
    bar->addWidget(MakeLabel(page, QStringLiteral("至")));
    bar->addWidget(period1->to);
    bar->addWidget(period1->menu);
    bar->addWidget(MakeLabel(page, QStringLiteral("仓库：")));
    bar->addWidget(comCk);
    bar->addWidget(btnSearch1);
    bar->addWidget(btnSearch11);
    bar->addStretch(1);

    RzPanel_Fx = new QFrame(page);
    RzPanel_Fx->setObjectName(QStringLiteral("RzPanel_Fx"));
    RzPanel_Fx->setFrameShape(QFrame::StyledPanel);
    RzPanel_Fx->setStyleSheet(QStringLiteral("QFrame#RzPanel_Fx { background: white; }"));
    auto* fx = new QVBoxLayout(RzPanel_Fx);
    QLabel* title = MakeLabel(RzPanel_Fx, QStringLiteral("营业分析"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    fx->addWidget(title);
    // Labels made here are entered in figures_, which is how btnSearch1Click and
    // loadOverviewReport find them later. A value label created any other way would stay empty and
    // be missing from the printout.
    const auto figure = [this](QWidget* parent, const QString& name) {
        QLabel* l = MakeLabel(parent, QString(), name);
        l->setStyleSheet(FigureColour(name));
        // An amount keeps room for the largest the books hold (nine digits
        // before the point, up to four after it) with its unit.
        const bool amount = FigureColour(name).contains(QLatin1String("red"));
        l->setMinimumWidth(amount ? l->fontMetrics().horizontalAdvance(QStringLiteral("-999,999,999.9999 元")) : 90);
        figures_.insert(name, l);
        return l;
    };
    auto* header = new QHBoxLayout;
    header->addWidget(MakeLabel(RzPanel_Fx, QStringLiteral("统计时间：")));
    header->addWidget(figure(RzPanel_Fx, QStringLiteral("date1")));
    header->addWidget(MakeLabel(RzPanel_Fx, QStringLiteral("至")));
    header->addWidget(figure(RzPanel_Fx, QStringLiteral("date2")));
    header->addStretch(1);
    header->addWidget(MakeLabel(RzPanel_Fx, QStringLiteral("当前时间：")));
    header->addWidget(figure(RzPanel_Fx, QStringLiteral("date3")));
    header->addWidget(figure(RzPanel_Fx, QStringLiteral("week")));
    fx->addLayout(header);

    // Every link in OverviewGroups needs an entry here. The lookup below returns an empty function
    // for an unknown key, and calling an empty std::function throws when the user clicks the
    // label.
    const QHash<QString, std::function<void()>> opens = {
        {"cgqk", [] { Kept(F_Spcgtj)->exec(); }},
        {"xsqk", [] { Kept(F_Spxstj)->exec(); }},
        {"kcdbqk", [] { Kept(inventory::F_Kcdb)->open(inventory::TransferWindowRequest{.queryTab = true}); }},
        {"bsbyqk", [this] { inventory::OpenLossOverflow(this, inventory::LossOverflowRequest{.queryTab = true}); }},
        {"kczk", [] {
             // The caption stays for the stock query's later openings.
             inventory::TF_Kccx* w = Kept(inventory::F_Kccx);
             w->setWindowTitle(QStringLiteral("库存商品变动查询"));
             w->exec();
         }},
        {"fkskqk", [this] { finance::OpenFinancialReports(this); }},
        {"cwfx", [] { Kept(F_Spxsph)->exec(); }},
    };
    // Two columns of groups, each as high as its figures.
    auto* groups = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    groups->addLayout(left, 1);
    groups->addSpacing(16);
    groups->addLayout(right, 1);
    // Groups not named here go to the right column: sales, loss and overflow, payments. Within a
    // column they keep the order of OverviewGroups.
    static const QStringList leftGroups{"cgqk", "kcdbqk", "kczk", "cwfx"};
    for (const OverviewGroup& g : OverviewGroups()) {
        auto* box = new QFrame(RzPanel_Fx);
        // The grid has four columns, caption and value twice, and the value columns take the spare
        // width. The link fills row 0 across all four.
        auto* bl = new QGridLayout(box);
        bl->setContentsMargins(4, 2, 4, 6);
        bl->setColumnStretch(1, 1);
        bl->setColumnStretch(3, 1);
        bl->addWidget(new AnalysisLink(box, g.link, g.caption, opens.value(g.link)), 0, 0, 1, 4);
        for (int f = 0; f < g.figures.size(); ++f) {
            // Row 0 belongs to the link, hence the 1. The sixth figure, f = 5, lands in row 3 with
            // its caption in column 2 and its value in column 3.
            const int row = 1 + f / 2, col = (f % 2) * 2;
            bl->addWidget(MakeLabel(box, g.figures[f].second), row, col, Qt::AlignRight);
            bl->addWidget(figure(box, g.figures[f].first), row, col + 1);
        }
        (leftGroups.contains(g.link) ? left : right)->addWidget(box);
    }
    // The stretch at the foot of both columns takes up the spare height, so the groups stay at the
    // top instead of being spread apart.
    left->addStretch(1);
    right->addStretch(1);
    fx->addLayout(groups, 1);

    auto* l = new QVBoxLayout(page);
    l->addLayout(tools);
    l->addLayout(bar);
    l->addWidget(RzPanel_Fx, 1);
    return page;
}

namespace {

// Radio buttons with the same parent exclude one another in Qt. The two choices of a tab therefore
// need that tab's page as parent, which also keeps the daily pair independent of the monthly pair.
QRadioButton* ViewChoice(QWidget* parent, const QString& name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    return r;
}

// The chart panel of a list tab: what to show above the bars; hidden at first.
QWidget* ChartPanel(QWidget* parent, const QString& name, const QString& contentCaption, QComboBox* content, QueryChart* chart)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    // The combo and the chart were created on the page; giving them the panel as parent makes them
    // appear and disappear with it.
    content->setParent(panel);
    chart->setParent(panel);
    auto* l = new QVBoxLayout(panel);
    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(panel, contentCaption));
    bar->addWidget(content);
    bar->addStretch(1);
    l->addLayout(bar);
    l->addWidget(chart, 1);
    // An explicit hide keeps the panel hidden when its page is shown later, in step with the table
    // choice that is checked at the start.
    panel->hide();
    return panel;
}

// A list tab: its tool buttons, its selection bar ending in the view choice,
// and the table and chart panels one above the other (one shown).
QWidget* ListTabPage(QWidget* page, const QList<QWidget*>& tools, const QList<QWidget*>& selection, QWidget* table,
                     QWidget* chart)
{
    auto* toolBar = new QHBoxLayout;
    for (QWidget* w : tools) toolBar->addWidget(w);
    toolBar->addStretch(1);
    auto* bar = new QHBoxLayout;
    for (QWidget* w : selection) bar->addWidget(w);
    bar->addStretch(1);
    auto* l = new QVBoxLayout(page);
    l->addLayout(toolBar);
    l->addLayout(bar);
    // Table and chart have equal stretch, but a hidden widget takes no room in a Qt layout, so the
    // visible one gets the whole area.
    l->addWidget(table, 1);
    l->addWidget(chart, 1);
    return page;
}

// The grid comes back through the reference to the caller's pointer, which lets the tab builders
// fill cxGrid1View and cxGrid2View with columns right after the call.
QWidget* TablePanel(QWidget* parent, const QString& name, DataGrid*& grid, const QString& gridName)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    grid = new DataGrid(panel, gridName);
    (new QVBoxLayout(panel))->addWidget(grid);
    return panel;
}

} // namespace

QWidget* TF_Yyfx::buildDailyTab()
{
    auto* page = new QWidget(this);
    btnSearch2 = MakeButton(page, QStringLiteral("btnSearch2"), QStringLiteral("统计(F2)"), [this] { Guarded([this] { btnSearch2Click(); }); });
    rBg2 = ViewChoice(page, QStringLiteral("rBg2"), QStringLiteral("表格显示"));
    rTb2 = ViewChoice(page, QStringLiteral("rTb2"), QStringLiteral("图表显示"));
    // The table is chosen before the signal below is connected, at a point where the two panels
    // that showDailyChart switches have not been created.
    rBg2->setChecked(true);
    // The pair is exclusive, so rTb2 toggles on every change in either direction. Connecting rBg2
    // as well would run the switch twice.
    connect(rTb2, &QRadioButton::toggled, this, [this](bool on) { Guarded([&] { showDailyChart(on); }); });
    btn_Prin2 = MakeButton(page, QStringLiteral("btn_Prin2"), QStringLiteral("打印"), [this] { Guarded([this] { btn_Prin2Click(); }); });
    btn_Export2 = MakeButton(page, QStringLiteral("btn_Export2"), QStringLiteral("导出"), [this] { Guarded([this] { btn_Export2Click(); }); });
    btn_Exit2 = MakeButton(page, QStringLiteral("btn_Exit2"), QStringLiteral("退出"), [this] { close(); });

    RzPanel_RBg = TablePanel(page, QStringLiteral("RzPanel_RBg"), cxGrid1View, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("yy_rq"), QStringLiteral("日期"), 90).count();
    cxGrid1View->addColumn(QStringLiteral("yy_cgsl"), QStringLiteral("采购数量"), 80).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("yy_cgje"), QStringLiteral("采购金额"), 100).money().sum();
    cxGrid1View->addColumn(QStringLiteral("yy_xssl"), QStringLiteral("销售数量"), 80).quantity().sum();
    cxGrid1View->addColumn(QStringLiteral("yy_xsje"), QStringLiteral("销售金额"), 100).money().sum();
    cxGrid1View->addColumn(QStringLiteral("yy_xscb"), QStringLiteral("销售成本"), 100).money().sum();
    cxGrid1View->addColumn(QStringLiteral("yy_xslr"), QStringLiteral("销售利润"), 100).money().sum();
    // The margin rate has no footer sum because percentages of different days do not add up: 10
    // and 30 percent are not 40 percent for both days together.
    cxGrid1View->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 80);
    cxGrid1View->setRedFooter(true);
    // The named query belongs to the data module. The rest of the window reaches it through the
    // grid's query(), so the search, the chart and the report work on the same rows.
    cxGrid1View->setQuery(F_DataModule->query(QStringLiteral("Q_Yyfx1")));
    // One menu serves both grids. Its export entry calls btn_Export2Click, which picks the grid
    // from the current tab, so the menu does not need to know where it was opened.
    barPopupMenu = new QMenu(this);
    barPopupMenu->setObjectName(QStringLiteral("barPopupMenu"));
    barPopupMenu->addAction(QStringLiteral("导出为Excel(&E)"), this, [this] { Guarded([this] { btn_Export2Click(); }); })
        ->setObjectName(QStringLiteral("btnRExcel"));
    cxGrid1View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid1View, &QWidget::customContextMenuRequested, barPopupMenu,
            [this](const QPoint& p) { barPopupMenu->popup(cxGrid1View->mapToGlobal(p)); });

    comNr = ChartContentCombo(page, QStringLiteral("comNr"));
    // The combo already has its entries here, so their first selection does not reach setTab2Chart
    // before DBChart_Tjh is created on the next line.
    connect(comNr, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { setTab2Chart(); }); });
    DBChart_Tjh = new QueryChart(page, QStringLiteral("DBChart_Tjh"));
    RzPanel_RTb = ChartPanel(page, QStringLiteral("RzPanel_RTb"), QStringLiteral("显示内容："), comNr, DBChart_Tjh);

    return ListTabPage(page, {btn_Prin2, btn_Export2, btn_Exit2},
                       {MakeLabel(page, QStringLiteral("查询日期：")), period2->from, MakeLabel(page, QStringLiteral("至")),
                        period2->to, period2->menu, btnSearch2, rBg2, rTb2},
                       RzPanel_RBg, RzPanel_RTb);
}

QWidget* TF_Yyfx::buildMonthlyTab()
{
    auto* page = new QWidget(this);
    nian1 = Spin(page, QStringLiteral("nian1"), 1900, 2100);
    yue1 = Spin(page, QStringLiteral("yue1"), 1, 12);
    nian2 = Spin(page, QStringLiteral("nian2"), 1900, 2100);
    yue2 = Spin(page, QStringLiteral("yue2"), 1, 12);
    btnSearch3 = MakeButton(page, QStringLiteral("btnSearch3"), QStringLiteral("统计(F2)"), [this] { Guarded([this] { btnSearch3Click(); }); });
    rBg3 = ViewChoice(page, QStringLiteral("rBg3"), QStringLiteral("表格显示"));
    rTb3 = ViewChoice(page, QStringLiteral("rTb3"), QStringLiteral("图表显示"));
    rBg3->setChecked(true);
    connect(rTb3, &QRadioButton::toggled, this, [this](bool on) { Guarded([&] { showMonthlyChart(on); }); });
    btn_Prin3 = MakeButton(page, QStringLiteral("btn_Prin3"), QStringLiteral("打印"), [this] { Guarded([this] { btn_Prin3Click(); }); });
    // Both list tabs share btn_Export2Click, which chooses the grid by the current tab.
    btn_Export3 = MakeButton(page, QStringLiteral("btn_Export3"), QStringLiteral("导出"), [this] { Guarded([this] { btn_Export2Click(); }); });
    btn_Exit3 = MakeButton(page, QStringLiteral("btn_Exit3"), QStringLiteral("退出"), [this] { close(); });

    RzPanel_YBg = TablePanel(page, QStringLiteral("RzPanel_YBg"), cxGrid2View, QStringLiteral("cxGrid2View"));
    cxGrid2View->addColumn(QStringLiteral("js_rq"), QStringLiteral("统计月份"), 80).footerText(QStringLiteral("记录数："));
    // Stock quantity and stock value are levels, not movements, and get no sum: 100 pieces in
    // January and the same 100 in February are not 200. The footer under the quantity shows the
    // record count announced by the first column instead.
    cxGrid2View->addColumn(QStringLiteral("sl"), QStringLiteral("库存数量"), 80).quantity().count();
    cxGrid2View->addColumn(QStringLiteral("zje"), QStringLiteral("库存总金额"), 100).money();
    cxGrid2View->addColumn(QStringLiteral("cgsl"), QStringLiteral("采购数量"), 80).quantity().sum();
    cxGrid2View->addColumn(QStringLiteral("cgje"), QStringLiteral("采购金额"), 100).money().sum();
    cxGrid2View->addColumn(QStringLiteral("xssl"), QStringLiteral("销售数量"), 80).quantity().sum();
    cxGrid2View->addColumn(QStringLiteral("xsje"), QStringLiteral("销售金额"), 100).money().sum();
    cxGrid2View->addColumn(QStringLiteral("xscb"), QStringLiteral("销售成本"), 100).money().sum();
    cxGrid2View->addColumn(QStringLiteral("xslr"), QStringLiteral("销售利润"), 100).money().sum();
    cxGrid2View->addColumn(QStringLiteral("lrl"), QStringLiteral("毛利率(%)"), 80);
    cxGrid2View->setQuery(F_DataModule->query(QStringLiteral("Q_Yyfx2")));
    cxGrid2View->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu was created by buildDailyTab, so that builder has to run first.
    connect(cxGrid2View, &QWidget::customContextMenuRequested, barPopupMenu,
            [this](const QPoint& p) { barPopupMenu->popup(cxGrid2View->mapToGlobal(p)); });

    comNr3 = ChartContentCombo(page, QStringLiteral("comNr3"));
    connect(comNr3, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { setTab3Chart(); }); });
    DBChart3 = new QueryChart(page, QStringLiteral("DBChart3"));
    RzPanel_YTb = ChartPanel(page, QStringLiteral("RzPanel_YTb"), QStringLiteral("统计内容："), comNr3, DBChart3);

    const auto caption = [page](const char* text) { return MakeLabel(page, QString::fromUtf8(text)); };
    return ListTabPage(page, {btn_Prin3, btn_Export3, btn_Exit3},
                       {caption("统计月份："), nian1, caption("年"), yue1, caption("月"), caption("至"), nian2, caption("年"), yue2,
                        caption("月"), btnSearch3, rBg3, rTb3},
                       RzPanel_YBg, RzPanel_YTb);
}

// An unknown name gives a null pointer, so callers have to know that the name is one of the
// overview's labels.
QLabel* TF_Yyfx::figure(const QString& name) const
{
    return figures_.value(name);
}

// Dates and the warehouse list are set inside the callback given to activate, during which a
// change of the warehouse combo is to start nothing. The decimal formats stand outside it and are
// applied to both grids whenever this method runs.
void TF_Yyfx::FormActivate()
{
    tabs_->activate([this] {
        const QDate today = QDate::currentDate();
        period1->setDates(today, today);
        FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"),
                      QStringLiteral("id"), QStringLiteral("所有仓库"));
        // Entry 0 is the one for all warehouses, so the overview starts without a restriction.
        comCk->setCurrentIndex(0);
    });
    for (DataGrid* g : {cxGrid1View, cxGrid2View}) ApplyDecimalFormats(g);
}

// The overview has no branch because FormActivate sets its dates. The date is read once, so year
// and month cannot come from different days around midnight.
void TF_Yyfx::enterTab(int tab)
{
    const QDate today = QDate::currentDate();
    if (tab == DailyTab) {
        // The default range runs from the first of the current month to today: on 15 March it is 1
        // to 15 March.
        period2->setDates(QDate(today.year(), today.month(), 1), today);
        // Going back to the table comes before the search. If the chart was showing, this hides it
        // through the toggled signal, and btnSearch2Click then finds rTb2 off and skips the plot.
        rBg2->setChecked(true);
        btnSearch2Click();
    } else if (tab == MonthlyTab) {
        nian1->setValue(today.year());
        nian2->setValue(today.year());
        // The whole current year is covered, including months still to come.
        yue1->setValue(1);
        yue2->setValue(12);
        rBg3->setChecked(true);
        btnSearch3Click();
    }
}

void TF_Yyfx::runTab(int tab)
{
    switch (tab) {
    case OverviewTab: btnSearch1Click(); break;
    case DailyTab: btnSearch2Click(); break;
    case MonthlyTab: btnSearch3Click(); break;
    default: break;
    }
}

// The period is read once and used for both the heading and the figures, so the two agree. The
// labels are used without a null check, which relies on buildOverviewTab having created them.
void TF_Yyfx::btnSearch1Click()
{
    const Period p = period1->period();
    figures_.value(QStringLiteral("date1"))->setText(p.from);
    figures_.value(QStringLiteral("date2"))->setText(p.to);
    figures_.value(QStringLiteral("date3"))->setText(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    figures_.value(QStringLiteral("week"))->setText(WeekdayName());
    const QString code = CxComboItemCode(comCk, comCk->currentIndex());
    // The entry for all warehouses carries the code -1; it is passed on as an empty string, which
    // stands for no warehouse condition.
    const BusinessOverview o = ReadBusinessOverview({p, code == QLatin1String("-1") ? QString() : code});
    // Values are matched to labels by name. A text without a label is skipped, and a label for
    // which no text arrives keeps what it showed before.
    for (const auto& [name, text] : OverviewTexts(o))
        if (QLabel* l = figures_.value(name)) l->setText(text);
}

// The chosen warehouse stays in force. The new dates also remain in the period boxes, so a
// following F2 repeats today's figures.
void TF_Yyfx::btnSearch11Click()
{
    const QDate today = QDate::currentDate();
    period1->setDates(today, today);
    btnSearch1Click();
}

void TF_Yyfx::btnSearch2Click()
{
    OpenStatement(cxGrid1View->query(), DailyAnalysisSql(period2->period()));
    // A visible chart has to be drawn again because it would still show the previous rows. A
    // hidden one is left alone, since showDailyChart plots it when it is turned on.
    if (rTb2->isChecked()) setTab2Chart();
}

void TF_Yyfx::btnSearch3Click()
{
    // The four boxes are turned into a first and a last month by MonthText. As on the daily tab,
    // the chart follows only while it is showing.
    OpenStatement(cxGrid2View->query(),
                  MonthlyAnalysisSql(MonthText(nian1->value(), yue1->value()), MonthText(nian2->value(), yue2->value())));
    if (rTb3->isChecked()) setTab3Chart();
}

// Switching the view runs no new statement: the chart is plotted from the rows the last search
// left in the grid's query.
void TF_Yyfx::showDailyChart(bool chart)
{
    RzPanel_RBg->setVisible(!chart);
    RzPanel_RTb->setVisible(chart);
    if (chart) setTab2Chart();
}

void TF_Yyfx::showMonthlyChart(bool chart)
{
    RzPanel_YBg->setVisible(!chart);
    RzPanel_YTb->setVisible(chart);
    if (chart) setTab3Chart();
}

void TF_Yyfx::setTab2Chart()
{
    // Days run along the axis and the combo decides the height of the bars. Its text goes along as
    // the name of the values, so the chart says which of the three it shows.
    DBChart_Tjh->plot(cxGrid1View->query(), QStringLiteral("yy_rq"), ChartColumn(comNr, true), QueryChart::Kind::Bars,
                      comNr->currentText());
    DBChart_Tjh->setTitle(QStringLiteral("按日分析"));
}

void TF_Yyfx::setTab3Chart()
{
    // The monthly statement names its columns without the yy_ prefix, hence false for ChartColumn.
    DBChart3->plot(cxGrid2View->query(), QStringLiteral("js_rq"), ChartColumn(comNr3, false), QueryChart::Kind::Bars,
                   comNr3->currentText());
    DBChart3->setTitle(QStringLiteral("按月分析"));
}

// The printout repeats the labels as they stand and reads no data again, so it shows the figures
// of the last statistic, including its time in date3. Before the first run the figures are empty.
void TF_Yyfx::loadOverviewReport(Report& r) const
{
    r.setTemplate(OverviewTemplate());
    r.clearVariables();
    r.setVariable(QStringLiteral("date1"), period1->from->date().toString(QStringLiteral("yyyy-MM-dd")));
    r.setVariable(QStringLiteral("date2"), period1->to->date().toString(QStringLiteral("yyyy-MM-dd")));
    for (auto it = figures_.begin(); it != figures_.end(); ++it) {
        // Both dates were set above from the date boxes and must not be overwritten by the text of
        // their labels. The transfer-in quantity has no place in the template.
        if (it.key() == QLatin1String("drzl") || it.key() == QLatin1String("date1") || it.key() == QLatin1String("date2")) continue;
        r.setVariable(it.key(), it.value()->text());
    }
    r.setVariable(QStringLiteral("aName"), CurrentOperatorName);
}

namespace {

using C = ListReportColumn;

// Column names have to match those of the daily statement. The third value of a column is its
// number format, and one without it, such as the date, is printed as it comes. The total of the
// margin rate is a dash because rates cannot be summed.
ListReport DailyList()
{
    ListReport r;
    r.title = QStringLiteral("营业(每日)分析");
    r.columns = {C{"yy_rq", "日期"}, C{"yy_cgsl", "采购数量", "qty"}, C{"yy_cgje", "采购金额", "money"},
                 C{"yy_xssl", "销售数量", "qty"}, C{"yy_xsje", "销售金额", "money"}, C{"yy_xscb", "销售成本", "money"},
                 C{"yy_xslr", "销售利润", "money"}, C{"lrl", "毛利率(%)", "0.00"}};
    r.heading = QStringLiteral("统计时间：{{date1}} 至 {{date2}}");
    r.printDate = QStringLiteral("打印时间：{{@time}}");
    r.footer = QStringLiteral("合计　采购数量：{{@sum yy_cgsl|qty}}　采购金额：{{@sum yy_cgje|money}}　"
                              "销售数量：{{@sum yy_xssl|qty}}　销售金额：{{@sum yy_xsje|money}}　"
                              "销售成本：{{@sum yy_xscb|money}}　销售利润：{{@sum yy_xslr|money}}　毛利率：—");
    return r;
}

ListReport MonthlyList()
{
    ListReport r;
    r.title = QStringLiteral("营业(每月)分析");
    r.columns = {C{"js_rq", "统计月份"}, C{"sl", "库存数量", "qty"}, C{"zje", "库存总额", "money"}, C{"cgsl", "采购数量", "qty"},
                 C{"cgje", "采购金额", "money"}, C{"xssl", "销售数量", "qty"}, C{"xsje", "销售金额", "money"},
                 C{"xscb", "销售成本", "money"}, C{"xslr", "销售利润", "money"}, C{"lrl", "毛利率(%)", "0.00"}};
    r.heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}");
    r.printDate = QStringLiteral("打印时间：{{@time}}");
    // Besides the margin rate, stock quantity and stock value get a dash here, for the same reason
    // that the grid does not sum them.
    r.footer = QStringLiteral("合计　库存数量：—　库存总额：—　采购数量：{{@sum cgsl|qty}}　采购金额：{{@sum cgje|money}}　"
                              "销售数量：{{@sum xssl|qty}}　销售金额：{{@sum xsje|money}}　销售成本：{{@sum xscb|money}}　"
                              "销售利润：{{@sum xslr|money}}　毛利率：—");
    return r;
}

QString MonthCaption(const QSpinBox* year, const QSpinBox* month)
{
    // The month is padded to two digits with a zero: 2024 and 3 give "2024年 03月".
    return QStringLiteral("%1年 %2月").arg(year->value()).arg(month->value(), 2, 10, QLatin1Char('0'));
}

} // namespace

// The rows come from the query already open behind the grid, so printing starts no new statement;
// the heading takes its dates from the period boxes.
void TF_Yyfx::loadDailyReport(Report& r) const
{
    ListReport list = DailyList();
    list.setVariable(QStringLiteral("date1"), period2->from->date().toString(QStringLiteral("yyyy-MM-dd")));
    list.setVariable(QStringLiteral("date2"), period2->to->date().toString(QStringLiteral("yyyy-MM-dd")));
    list.load(r, cxGrid1View->query());
}

void TF_Yyfx::loadMonthlyReport(Report& r) const
{
    ListReport list = MonthlyList();
    list.setVariable(QStringLiteral("date1"), MonthCaption(nian1, yue1));
    // The second caption is the last month of the range, built by the same function so that both
    // ends have the same form.
    list.setVariable(QStringLiteral("date2"), MonthCaption(nian2, yue2));
    list.load(r, cxGrid2View->query());
}

// No check for an open query is needed here, unlike on the list tabs, because the overview prints
// label texts.
void TF_Yyfx::btn_PrinClick()
{
    Report r;
    loadOverviewReport(r);
    r.preview(this);
}

void TF_Yyfx::btn_Prin2Click()
{
    // Without an open query there are no rows to print, and the button does nothing.
    if (!cxGrid1View->query()->active()) return;
    Report r;
    loadDailyReport(r);
    r.preview(this);
}

void TF_Yyfx::btn_Prin3Click()
{
    // The monthly query is tested separately, since the two lists are opened independently: a
    // daily search does not make the monthly report printable.
    if (!cxGrid2View->query()->active()) return;
    Report r;
    loadMonthlyReport(r);
    r.preview(this);
}

void TF_Yyfx::btn_Export2Click()
{
    // The current tab decides which grid is exported, for the buttons of both list tabs and for
    // the shared popup menu. On the overview the call has no effect.
    if (tabs_->current() == DailyTab) ExportGridWithDialog(cxGrid1View, this);
    else if (tabs_->current() == MonthlyTab) ExportGridWithDialog(cxGrid2View, this);
}

} // namespace statistics
