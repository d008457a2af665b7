// The consumption and returns pages: per-goods summary with the lines of the
// chosen goods, the flow of lines, and (consumption only) the monthly chart.
#include "core/query.h"
#include "platform/chart.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "sales/wlzwkh_pagekit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// "客户消费情况高级查询": the period and customer shown, a goods key typed.
using TF_WlzwKh_Cx = PartnerGoodsKeywordDialog<PartnerSide::Customer>;
// Shared by the consumption and the returns page, so both use the same dialog. The QPointer turns
// null by itself if the dialog is destroyed, and leaves no dangling pointer for the next query.
QPointer<TF_WlzwKh_Cx> F_WlzwKh_Cx;

// What tells the two pages apart.
struct GoodsPageKind {
    // Chooses the SQL, the query names and some columns. When it is false the page also gets
    // profit columns and the monthly chart; code touching the chart must allow for its absence.
    bool returns;
    int n;              // 2 or 3: the names' number
    QString suffix;     // "" or "3"
    // Kept apart from the suffix because the consumption page has an empty suffix but numbers its
    // tool buttons 1.
    QString buttons;    // "1" or "3": the tool buttons' number
    QString caption;
};

// One class for both pages. The radio buttons alone decide the current view, and view() derives it
// from them each time, so there is no separate state to keep in step.
class GoodsAccountsPage : public AccountsPage {
public:
    GoodsAccountsPage(const GoodsPageKind& kind, const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent);

    void enter() override
    {
        resetPeriodToThisMonth();
        tKhName->clear();
        // If another view was chosen, this already switches and searches through the toggled
        // handler. If the summary was still checked, no signal comes, and the two calls below do
        // the work.
        rHzb->setChecked(true);
        showView();
        search();
    }
    void search() override;

private:
    enum class View { Summary, Flow, Chart };
    View view() const;
    void showView();
    void loadGoodsLines();
    void drawChart();
    void advancedQuery();
    void print();
    DataGrid* shownGrid() const;

    GoodsPageKind kind_;
    QRadioButton* rLsb;
    QRadioButton* rHzb;
    // Stays null on the returns page, like the other chart members with a null default, and has to
    // be tested before use.
    QRadioButton* rTjt = nullptr;
    QWidget* RzPanel_Hzb;
    QWidget* RzPanel_Lsb;
    QWidget* RzPanel_Tjt = nullptr;
    DataGrid* summaryGrid;
    DataGrid* linesGrid;
    DataGrid* flowGrid;
    QLabel* gname;
    QueryChart* DBChart_Tjh = nullptr;
    QRadioButton* rQxt = nullptr;
    QRadioButton* rZxt = nullptr;
    QComboBox* comNr = nullptr;
    Query* summary_;
    Query* lines_;
    Query* flow_;
    Query* months_ = nullptr;
};

void SummaryColumns(DataGrid* g)
{
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90).count(QStringLiteral("品种合计："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("sl"), QStringLiteral("数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("zje"), QStringLiteral("总金额"), 90).money().sum();
    g->addColumn(QStringLiteral("g_kc"), QStringLiteral("库存数量"), 70).quantity().sum();
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 80);
    g->addColumn(QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 100);
    g->addColumn(QStringLiteral("g_bz"), QStringLiteral("备注"), 120);
    // A keyword is matched against name, g_jm and number. g_jm has no column in this grid but is
    // still needed from the SQL.
    g->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
}

// Builds all views at once and hides all but one at the end. The bar, made first, must exist
// before the view buttons can be inserted into it.
GoodsAccountsPage::GoodsAccountsPage(const GoodsPageKind& kind, const AccountsPageHooks& hooks, AccountsPicker* picker,
                                     QWidget* parent)
    : AccountsPage(hooks, picker, kind.caption, parent), kind_(kind)
{
    const QString s = kind.suffix;
    const int n = kind.n;
    auto* bar = conditionBar(n, true, !kind.returns);
    rLsb = new QRadioButton(QStringLiteral("流水表"), this);
    rLsb->setObjectName(QStringLiteral("rLsb") + s);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rHzb->setObjectName(QStringLiteral("rHzb") + s);
    rHzb->setChecked(true);
    // Inserting before the last item keeps that item at the end of the bar, and successive inserts
    // come out in the order written: summary, flow, chart.
    bar->insertWidget(bar->count() - 1, rHzb);
    bar->insertWidget(bar->count() - 1, rLsb);
    if (!kind.returns) {
        rTjt = new QRadioButton(QStringLiteral("月消费统计图"), this);
        rTjt->setObjectName(QStringLiteral("rTjt"));
        bar->insertWidget(bar->count() - 1, rTjt);
    }
    // On the returns page the third pointer is null and is skipped.
    for (QRadioButton* r : {rLsb, rHzb, rTjt}) {
        if (!r) continue;
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A change of view toggles two buttons, one off and one on. Acting on the one switched
            // on gives a single search, made when view() already reports the new choice.
            if (on) Guarded([this] {
                showView();
                search();
            });
        });
    }

    summary_ = new Query(kind.returns ? QStringLiteral("Q_GThHZ") : QStringLiteral("Q_GXsHZ3"), {}, kMainConnection, this);
    lines_ = new Query(kind.returns ? QStringLiteral("Q_GList5") : QStringLiteral("Q_GList3"), {}, kMainConnection, this);
    flow_ = new Query(kind.returns ? QStringLiteral("Q_GList6") : QStringLiteral("Q_Glist4"), {}, kMainConnection, this);

    // The summary with the lines of the chosen goods under it.
    RzPanel_Hzb = new QWidget(this);
    RzPanel_Hzb->setObjectName(QStringLiteral("RzPanel_Hzb") + s);
    summaryGrid = new DataGrid(RzPanel_Hzb, QStringLiteral("cxGrid%1%2View").arg(n).arg(1));
    SummaryColumns(summaryGrid);
    summaryGrid->setQuery(summary_);
    // Moving through the summary reloads the lines below it for the newly focused goods.
    connect(summaryGrid, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { loadGoodsLines(); }); });
    gname = MakeLabel(RzPanel_Hzb, {}, QStringLiteral("gname") + s);
    SetRole(gname, QStringLiteral("strong"));
    linesGrid = new DataGrid(RzPanel_Hzb, QStringLiteral("cxGrid%1%2View").arg(n).arg(2));
    // The customer's name comes under the field name ghs_name here and in the flow, not as kh_name
    // as on the other pages.
    linesGrid->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 120).count(QStringLiteral("单据合计："));
    linesGrid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120);
    linesGrid->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90);
    linesGrid->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 70).money();
    linesGrid->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 70).money();
    linesGrid->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    linesGrid->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    linesGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    // The field gg_name is shown on both pages, but under different headings; the order number
    // t_ph is listed for consumption only.
    if (kind.returns) {
        linesGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 80);
        linesGrid->addColumn(QStringLiteral("color_name"), QStringLiteral("导演"), 80);
    } else {
        linesGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("商品规格"), 80);
        linesGrid->addColumn(QStringLiteral("t_ph"), QStringLiteral("订单号"), 90);
    }
    linesGrid->setQuery(lines_);
    auto* hl = new QVBoxLayout(RzPanel_Hzb);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->addWidget(summaryGrid, 3);
    hl->addWidget(gname);
    hl->addWidget(linesGrid, 2);

    // The flow of lines.
    RzPanel_Lsb = new QWidget(this);
    RzPanel_Lsb->setObjectName(QStringLiteral("RzPanel_Lsb") + s);
    flowGrid = new DataGrid(RzPanel_Lsb, QStringLiteral("cxGrid%1%2View").arg(n).arg(3));
    flowGrid->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120)
        .count(kind.returns ? QStringLiteral("记录数：") : QStringLiteral("单据合计："));
    flowGrid->addColumn(QStringLiteral("gl_kdrq"), kind.returns ? QStringLiteral("退货日期") : QStringLiteral("销售日期"), 90);
    flowGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    flowGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130);
    flowGrid->addColumn(QStringLiteral("gl_dj"), kind.returns ? QStringLiteral("退货单价") : QStringLiteral("单价"), 70).money();
    flowGrid->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 70).money();
    flowGrid->addColumn(QStringLiteral("gl_sl"), kind.returns ? QStringLiteral("退货数量") : QStringLiteral("数量"), 70)
        .quantity()
        .sum();
    flowGrid->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    // Only the consumption SQL has to deliver the profit fields. The rate has no total, because
    // rates do not add up: 10 and 30 percent do not make 40.
    if (!kind.returns) {
        flowGrid->addColumn(QStringLiteral("lr"), QStringLiteral("利润"), 80).money().sum();
        flowGrid->addColumn(QStringLiteral("lrl"), QStringLiteral("利润率"), 70).format(QStringLiteral("0.00;-0.00"));
    }
    flowGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    flowGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 80);
    flowGrid->addColumn(QStringLiteral("color_name"), QStringLiteral("导演"), 80);
    flowGrid->addColumn(QStringLiteral("ck_name"), QStringLiteral("仓库"), 80);
    flowGrid->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    flowGrid->addColumn(QStringLiteral("ghs_name"), QStringLiteral("客户名称"), 120);
    // The remark comes from a different field for returns than for sales, so the two flow queries
    // are not interchangeable.
    flowGrid->addColumn(kind.returns ? QStringLiteral("th_note") : QStringLiteral("ls_note"), QStringLiteral("备注"), 120);
    // The same three fields as for the summary, which lets the advanced query filter whichever of
    // the two grids is in view with one keyword.
    flowGrid->setKeywordFields({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn")});
    flowGrid->setQuery(flow_);
    auto* fl = new QVBoxLayout(RzPanel_Lsb);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(flowGrid);

    auto* body = new QVBoxLayout;
    // The panels share one layout and are never meant to be seen together; showView leaves one
    // visible, and it takes the whole space.
    body->addWidget(RzPanel_Hzb, 1);
    body->addWidget(RzPanel_Lsb, 1);

    if (!kind.returns) {
        months_ = new Query(QStringLiteral("Q_ChartXS2"), {}, kMainConnection, this);
        RzPanel_Tjt = new QWidget(this);
        RzPanel_Tjt->setObjectName(QStringLiteral("RzPanel_Tjt"));
        DBChart_Tjh = new QueryChart(RzPanel_Tjt, QStringLiteral("DBChart_Tjh"));
        DBChart_Tjh->setTitle(QStringLiteral("月消费统计图"));
        // The parent matters: radio buttons exclude each other within one parent. On the chart's
        // panel this pair is independent of the view buttons; placed on the page itself, choosing
        // a chart style would uncheck the chart view.
        rQxt = new QRadioButton(QStringLiteral("以曲线图显示"), RzPanel_Tjt);
        rQxt->setObjectName(QStringLiteral("rQxt"));
        rZxt = new QRadioButton(QStringLiteral("以柱形图显示"), RzPanel_Tjt);
        rZxt->setObjectName(QStringLiteral("rZxt"));
        rZxt->setChecked(true);
        comNr = MakeCombo(RzPanel_Tjt, QStringLiteral("comNr"));
        // The order is tied to the field list in drawChart. The items are added before the signal
        // is connected, since the first one changes the index and would draw a query that has not
        // been opened.
        comNr->addItems({QStringLiteral("销售总金额"), QStringLiteral("销售总数量"), QStringLiteral("销售总利润")});
        // Only one of the pair is connected, because each switch between bars and line toggles it
        // once.
        connect(rZxt, &QRadioButton::toggled, this, [this] { Guarded([this] { drawChart(); }); });
        connect(comNr, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { drawChart(); }); });
        auto* options = new QHBoxLayout;
        options->addWidget(rZxt);
        options->addWidget(rQxt);
        options->addWidget(MakeLabel(RzPanel_Tjt, QStringLiteral("显示内容：")));
        options->addWidget(comNr);
        options->addStretch(1);
        auto* tl = new QVBoxLayout(RzPanel_Tjt);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->addLayout(options);
        tl->addWidget(DBChart_Tjh, 1);
        body->addWidget(RzPanel_Tjt, 1);
    }

    const QString b = kind.buttons;
    auto* tools = new QHBoxLayout;
    tools->addWidget(toolButton(QStringLiteral("btn_Search") + b, QStringLiteral("高级查询"), [this] { advancedQuery(); }));
    tools->addWidget(toolButton(QStringLiteral("btn_Prin") + b, QStringLiteral("打印"), [this] { print(); }));
    tools->addWidget(toolButton(QStringLiteral("btn_Export") + b, QStringLiteral("导出"), [this] {
        // In the chart view there is no grid to export, and the button does nothing.
        if (DataGrid* g = shownGrid()) ExportGridWithDialog(g, this);
    }));
    tools->addWidget(toolButton(QStringLiteral("btn_Exit") + b, QStringLiteral("退出"), [this] { closeWindow(); }));
    tools->addStretch(1);

    for (DataGrid* g : {summaryGrid, flowGrid}) {
        // Each menu captures its own grid, so its export takes the grid that was clicked and need
        // not ask for the current view.
        gridMenu(g, {{QStringLiteral("销售明细(&X)"), [this] { showDocuments(QStringLiteral("XS")); }},
                     {QStringLiteral("退货明细(&Y)"), [this] { showDocuments(QStringLiteral("XT")); }},
                     {QStringLiteral("导出为Excel(&E)"), [this, g] { ExportGridWithDialog(g, this); }}});
    }

    auto* l = new QVBoxLayout(this);
    l->addLayout(tools);
    l->addLayout(bar);
    l->addLayout(body, 1);
    // The summary button was checked before its handler was connected, so no signal has arranged
    // the panels yet. Without this call they would all show until the first visit.
    showView();
}

// The summary is the answer when neither of the other buttons is checked, so there is always a
// valid view. The chart can be returned on the consumption page only.
GoodsAccountsPage::View GoodsAccountsPage::view() const
{
    if (rLsb->isChecked()) return View::Flow;
    if (rTjt && rTjt->isChecked()) return View::Chart;
    return View::Summary;
}

void GoodsAccountsPage::showView()
{
    RzPanel_Hzb->setVisible(view() == View::Summary);
    RzPanel_Lsb->setVisible(view() == View::Flow);
    if (RzPanel_Tjt) RzPanel_Tjt->setVisible(view() == View::Chart);
}

// Returns null for the chart view; callers have to test for it.
DataGrid* GoodsAccountsPage::shownGrid() const
{
    switch (view()) {
    case View::Summary: return summaryGrid;
    case View::Flow: return flowGrid;
    case View::Chart: break;
    }
    return nullptr;
}

void GoodsAccountsPage::search()
{
    CustomerAccountsFilter f = filter();
    // The box's text is replaced by customerOrDefault here and in loadGoodsLines alike. If only
    // one of them did so, the lines could belong to other customers than the summary above them.
    f.customer = customerOrDefault();
    switch (view()) {
    case View::Summary:
        Open(summary_, kind_.returns ? ReturnSummarySql(f) : ConsumptionSummarySql(f));
        // Called directly as well, so that a search without result clears the lines of the
        // previous one.
        loadGoodsLines();
        break;
    case View::Flow: Open(flow_, kind_.returns ? ReturnFlowSql(f) : ConsumptionFlowSql(f)); break;
    case View::Chart:
        // Reached on the consumption page only, which is why there is no variant for returns and
        // months_ is not null here.
        Open(months_, ConsumptionByMonthSql(f));
        drawChart();
        break;
    }
}

void GoodsAccountsPage::loadGoodsLines()
{
    // With no goods focused, as after an empty search or a keyword without match, the name and the
    // lines are emptied.
    if (!HasRow(summaryGrid)) {
        gname->clear();
        lines_->close();
        return;
    }
    gname->setText(summary_->str(QStringLiteral("g_name")));
    // The lines are selected by the goods number; the name is only for the heading.
    const QString goods = summary_->str(QStringLiteral("g_sn"));
    CustomerAccountsFilter f = filter();
    f.customer = customerOrDefault();
    Open(lines_, kind_.returns ? ReturnGoodsLinesSql(f, goods) : ConsumptionGoodsLinesSql(f, goods));
}

void GoodsAccountsPage::drawChart()
{
    // The returns page has no chart, and there the method ends at once.
    if (!DBChart_Tjh) return;
    static const QStringList fields{QStringLiteral("xsje"), QStringLiteral("xssl"), QStringLiteral("xslr")};
    // Plots the result already read, so changing the style or the measure needs no new query.
    // Index 2 gives xslr, and an index of -1 falls back to the amount.
    DBChart_Tjh->plot(months_, QStringLiteral("kdrq"), fields.value(comNr->currentIndex(), fields.front()),
                      rQxt->isChecked() ? QueryChart::Kind::Line : QueryChart::Kind::Bars, comNr->currentText());
}

// Narrows the rows already in the grid by a keyword and does not query the goods again. The period
// and customer are passed to the dialog and not taken back from it.
void GoodsAccountsPage::advancedQuery()
{
    // The dialog is opened for one named customer, so a blank box, which an ordinary search
    // accepts, is turned away here.
    if (tKhName->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择客户！"));
        return;
    }
    DataGrid* g = shownGrid();
    if (!g) return;
    const std::optional<QString> key = Kept(F_WlzwKh_Cx)->ask(from_->date(), to_->date(), tKhName->text().trimmed());
    // No value means the dialog gave no keyword, and the grid stays as it was.
    if (!key) return;
    g->filterKeyword(*key);
    // The filter can move the focus to other goods or leave none, so the lines below are read
    // again. The flow has no dependent grid.
    if (g == summaryGrid) loadGoodsLines();
}

void GoodsAccountsPage::print()
{
    const QString who = tKhName->text().trimmed();
    switch (view()) {
    case View::Summary:
        // For returns the title starts with the customer's name and is also passed as a field;
        // with a blank box it is just 商品退货情况. For consumption the page's fixed caption is used and
        // no field is passed.
        PreviewGridList(summaryGrid, kind_.returns ? who + QStringLiteral("商品退货情况") : kind_.caption, from_->date(),
                        to_->date(), kind_.returns ? QList<QPair<QString, QString>>{{QStringLiteral("title"), who + QStringLiteral("商品退货情况")}}
                                                   : QList<QPair<QString, QString>>{},
                        this);
        break;
    case View::Flow: {
        const QString title = who + (kind_.returns ? QStringLiteral("销售退货流水表") : QStringLiteral("商品销售流水表"));
        PreviewGridList(flowGrid, title, from_->date(), to_->date(), {{QStringLiteral("title"), title}}, this);
        break;
    }
    // The chart is not printed from here.
    case View::Chart: break;
    }
}

} // namespace

AccountsPage* MakeConsumptionPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    // The values follow the order of GoodsPageKind: no returns, number 2, empty suffix, buttons
    // numbered 1, caption.
    return new GoodsAccountsPage({false, 2, {}, QStringLiteral("1"), QStringLiteral("客户消费情况表")}, hooks, picker, parent);
}

AccountsPage* MakeReturnsPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    // Here suffix and button number are both 3, so the controls are called rLsb3 or btn_Prin3 and
    // do not share names with those of the consumption page.
    return new GoodsAccountsPage({true, 3, QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("客户退货情况表")}, hooks,
                                 picker, parent);
}

} // namespace sales
