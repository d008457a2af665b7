// The consumption analysis page: by customer type, by region (each as a table
// with the customers of the chosen group, or as bars) and the customers who
// have done no business for a number of days.
#include "core/query.h"
#include "platform/chart.h"
#include "platform/combos.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "sales/wlzwkh_pagekit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// The names of a group sub-tab's controls.
struct GroupNames {
    // Goes into both ConsumptionByGroupSql and CustomersOfGroupSql, so the group list and the
    // customers beside it are split by the same property.
    CustomerGroup by;
    // These are filled by position from the two brace lists in the constructor. Since they are all
    // QString, a swapped or inserted field still compiles and silently gives controls wrong names,
    // so a change of order here must be made in both lists too.
    QString from, to, menu, combo, search, table, chart, tablePanel, groups, label, customers, chartPanel, content, plot;
    // The caption serves twice, as the heading of the first column and, with a colon added, as the
    // label before the combo. The text for the customers' heading must keep its %1, which takes
    // the group's name.
    QString query, caption, labelText, customersFooter, comboTable, comboName, comboCode, comboAll;
};

// One group sub-tab's widgets and queries. The pointers have no value until makeGroupTab fills
// them, and the handlers made there keep the address of this struct, so it must stay a member of
// the page and not be copied or moved to a temporary.
struct GroupTab {
    GroupNames names;
    QDateEdit* from;
    QDateEdit* to;
    QComboBox* combo;
    QRadioButton* tableView;
    QRadioButton* chartView;
    QWidget* tablePanel;
    QWidget* chartPanel;
    DataGrid* groups;
    QLabel* label;
    DataGrid* customers;
    QComboBox* content;
    QueryChart* chart;
    // The one result behind both views: the grid lists it and the chart plots it.
    Query* groupRows;
    // Depends on the focused row of the groups' grid and is read again whenever that row changes.
    Query* customerRows;
};

// Gives the groups' grid and the customers' grid the same three measures, so both SQL texts must
// deliver xssl, xsje and xslr. drawGroups plots fields of the same names; renaming one here alone
// would leave the chart behind.
void MeasureColumns(DataGrid* g, const QString& field, const QString& caption, const QString& footer)
{
    g->addColumn(field, caption, 140).count(footer);
    g->addColumn(QStringLiteral("xssl"), QStringLiteral("消费数量"), 90).quantity().sum();
    g->addColumn(QStringLiteral("xsje"), QStringLiteral("消费金额"), 110).money().sum();
    g->addColumn(QStringLiteral("xslr"), QStringLiteral("利润"), 100).money().sum();
}

// Two sub-tabs share the group methods and differ just in the GroupTab handed to them; the third
// has its own search and history. A change to a group method therefore affects the statistics by
// type and by region alike.
class AnalysisPage : public AccountsPage {
public:
    AnalysisPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent);

    void enter() override
    {
        // Without the block, coming back from another sub-tab would run enterGroup through
        // currentChanged and then once more below. The explicit call is still needed, because no
        // signal comes when sub-tab 0 is already current.
        const QSignalBlocker block(cxPage6);
        cxPage6->setCurrentIndex(0);
        enterGroup(byType_);
    }
    // Searches just the sub-tab in view. The others keep their former rows, which does no harm
    // because switching to a sub-tab resets its conditions and searches it.
    void search() override
    {
        switch (cxPage6->currentIndex()) {
        case 0: searchGroup(byType_); break;
        case 1: searchGroup(byRegion_); break;
        default: searchChurn(); break;
        }
    }

private:
    QWidget* makeGroupTab(GroupTab& t);
    QWidget* makeChurnTab();
    void enterGroup(GroupTab& t);
    void searchGroup(GroupTab& t);
    void loadGroupCustomers(GroupTab& t);
    void drawGroups(GroupTab& t);
    void searchChurn();
    void loadChurnHistory();
    void print();
    void exportRows();

    QTabWidget* cxPage6;
    GroupTab byType_;
    GroupTab byRegion_;
    QLineEdit* tlsts;
    DataGrid* cxGrid631View;
    QLabel* lMsg;
    DataGrid* cxGrid632View;
    Query* churned_;
    Query* history_;
    // Set by a successful searchChurn and kept for loadChurnHistory, so the history of a customer
    // is read up to the same day as the list was, even if another number has been typed since.
    QDate cutoff_;
};

AnalysisPage::AnalysisPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
    : AccountsPage(hooks, picker, QStringLiteral("客户消费分析"), parent)
{
    // The order follows GroupNames: the group, fourteen control names, then eight texts and names
    // for the query, captions and combo source.
    byType_.names = {CustomerGroup::Type, "tdate61", "tdate62", "btnMenu61", "comKhtype61", "btnSearch61", "rBg", "rTx",
                     "RzPanel_Tjb61", "cxGrid61View", "lkhxx", "cxGrid62View", "RzPanel_Tjt61", "comNr61", "DBChart61",
                     "Q_Khlxtj", "客户类型", "[%1]类型客户的详细消费", "客户数量：", "kzm_khtype", "kt_name", "kt_sn", "所有类型"};
    byRegion_.names = {CustomerGroup::Region, "tdate63", "tdate64", "btnMenu62", "comZone", "btnSearch62", "rBg2", "rTx2",
                       "RzPanel_Tjb62", "cxGrid63View", "lKhZone", "cxGrid64View", "RzPanel_Tjt62", "comNr62", "DBChart62",
                       "Q_KhZone", "客户所属地区", "[%1]地区客户的详细消费", "数量：", "kzm_zone", "z_name", "z_sn", "所有地区"};
    cxPage6 = new QTabWidget(this);
    cxPage6->setObjectName(QStringLiteral("cxPage6"));
    QWidget* typeTab = makeGroupTab(byType_);
    typeTab->setObjectName(QStringLiteral("cxTab61"));
    QWidget* regionTab = makeGroupTab(byRegion_);
    regionTab->setObjectName(QStringLiteral("cxTab62"));
    QWidget* churnTab = makeChurnTab();
    churnTab->setObjectName(QStringLiteral("cxTab63"));
    cxPage6->addTab(typeTab, QStringLiteral("按客户类型统计"));
    cxPage6->addTab(regionTab, QStringLiteral("按所属地区统计"));
    cxPage6->addTab(churnTab, QStringLiteral("客户流失分析"));
    // Connected after the tabs are added, because QTabWidget emits currentChanged when its first
    // tab arrives. Connected earlier, it would already query the database while the page is being
    // built.
    connect(cxPage6, &QTabWidget::currentChanged, this, [this](int index) {
        Guarded([this, index] {
            if (index == 0) enterGroup(byType_);
            if (index == 1) enterGroup(byRegion_);
            if (index == 2) {
                // Each visit starts again from 60 days, just as a visit to a group sub-tab starts
                // again from the current month.
                tlsts->setText(QStringLiteral("60"));
                searchChurn();
            }
        });
    });
    // The page's period is the type sub-tab's.
    from_ = byType_.from;
    // The region sub-tab's dates are not reachable through these two pointers; its search and
    // print read them from byRegion_.
    to_ = byType_.to;

    auto* tools = new QHBoxLayout;
    tools->addWidget(toolButton(QStringLiteral("btn_Prin6"), QStringLiteral("打印"), [this] { print(); }));
    tools->addWidget(toolButton(QStringLiteral("btn_Export6"), QStringLiteral("导出"), [this] { exportRows(); }));
    tools->addWidget(toolButton(QStringLiteral("btn_Exit6"), QStringLiteral("退出"), [this] { closeWindow(); }));
    tools->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(tools);
    l->addWidget(cxPage6, 1);
}

// Builds the widgets and queries of one sub-tab and stores them in t. It needs t.names filled
// beforehand and runs no search itself; enterGroup does that once the sub-tab is shown.
QWidget* AnalysisPage::makeGroupTab(GroupTab& t)
{
    const GroupNames& n = t.names;
    auto* tab = new QWidget(this);
    t.from = MakeDateEdit(tab, n.from);
    t.to = MakeDateEdit(tab, n.to);
    // The handlers outlive this call and so capture a pointer to the page's member instead of the
    // reference parameter. The connections use the page as context and end with it.
    GroupTab* tp = &t;
    QPushButton* menu = DatePopup(tab, t.from, t.to, [this, tp] { searchGroup(*tp); }, n.menu);
    t.combo = MakeCombo(tab, n.combo);
    t.tableView = new QRadioButton(QStringLiteral("表格显示"), tab);
    t.tableView->setObjectName(n.table);
    t.tableView->setChecked(true);
    t.chartView = new QRadioButton(QStringLiteral("图形显示"), tab);
    t.chartView->setObjectName(n.chart);
    // Both radio buttons have the same parent and exclude each other, so each change of view
    // toggles this one exactly once. Connecting the table button as well would run every search
    // twice.
    connect(t.chartView, &QRadioButton::toggled, this, [this, tp] { Guarded([this, tp] { searchGroup(*tp); }); });
    auto* bar = new QHBoxLayout;
    AddPeriodFields(bar, t.from, t.to, menu, QStringLiteral("统计日期："));
    bar->addWidget(MakeLabel(tab, n.caption + QStringLiteral("：")));
    bar->addWidget(t.combo);
    bar->addWidget(MakeButton(tab, n.search, QStringLiteral("统计"), [this, tp] { Guarded([this, tp] { searchGroup(*tp); }); }));
    bar->addWidget(t.tableView);
    bar->addWidget(t.chartView);
    bar->addStretch(1);

    t.groupRows = new Query(n.query, {}, kMainConnection, this);
    t.customerRows = new Query(QStringLiteral("Q_Khlxtj2"), {}, kMainConnection, this);
    t.tablePanel = new QWidget(tab);
    t.tablePanel->setObjectName(n.tablePanel);
    t.groups = new DataGrid(t.tablePanel, n.groups);
    MeasureColumns(t.groups, QStringLiteral("khtype"), n.caption, QStringLiteral("数量："));
    t.groups->setQuery(t.groupRows);
    // Moving through the groups reloads the customers on the right, so their grid follows the
    // focused row without a click on the search button.
    connect(t.groups, &DataGrid::currentRowChanged, this, [this, tp] { Guarded([this, tp] { loadGroupCustomers(*tp); }); });
    t.label = MakeLabel(t.tablePanel, {}, n.label);
    SetRole(t.label, QStringLiteral("strong"));
    t.customers = new DataGrid(t.tablePanel, n.customers);
    MeasureColumns(t.customers, QStringLiteral("kh_name"), QStringLiteral("客户名称"), n.customersFooter);
    t.customers->setQuery(t.customerRows);
    auto* tl = new QHBoxLayout(t.tablePanel);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(t.groups, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(t.label);
    right->addWidget(t.customers, 1);
    tl->addLayout(right, 1);

    t.chartPanel = new QWidget(tab);
    t.chartPanel->setObjectName(n.chartPanel);
    t.content = MakeCombo(t.chartPanel, n.content);
    // The order is tied to the field list in drawGroups: amount is 0, quantity is 1, profit is 2.
    // An entry added or moved here needs the same change there.
    t.content->addItems({QStringLiteral("按销售金额显示"), QStringLiteral("按销售数量显示"), QStringLiteral("按销售利润显示")});
    // Connected after the items are added, because the first item sets the index and emits the
    // signal. The handler would then use t.chart, which is created just below.
    connect(t.content, &QComboBox::currentIndexChanged, this, [this, tp] { Guarded([this, tp] { drawGroups(*tp); }); });
    t.chart = new QueryChart(t.chartPanel, n.plot);
    auto* cl = new QVBoxLayout(t.chartPanel);
    cl->setContentsMargins(0, 0, 0, 0);
    auto* options = new QHBoxLayout;
    options->addWidget(MakeLabel(t.chartPanel, QStringLiteral("显示内容：")));
    options->addWidget(t.content);
    options->addStretch(1);
    cl->addLayout(options);
    cl->addWidget(t.chart, 1);
    // Matches the table button checked above. Both panels sit in the same layout, and searchGroup
    // later hides one and shows the other, so the visible one gets the room.
    t.chartPanel->hide();

    auto* l = new QVBoxLayout(tab);
    l->addLayout(bar);
    l->addWidget(t.tablePanel, 1);
    l->addWidget(t.chartPanel, 1);
    return tab;
}

// Builds the list of customers without recent business, with the history of the focused one below
// it. As on the group sub-tabs, nothing is queried until the sub-tab is entered.
QWidget* AnalysisPage::makeChurnTab()
{
    auto* tab = new QWidget(this);
    tlsts = MakeEdit(tab, QStringLiteral("tlsts"), 4);
    tlsts->setText(QStringLiteral("60"));
    tlsts->setMaximumWidth(60);
    connect(tlsts, &QLineEdit::returnPressed, this, [this] { Guarded([this] { searchChurn(); }); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(MakeLabel(tab, QStringLiteral("查询最近：")));
    bar->addWidget(tlsts);
    bar->addWidget(MakeLabel(tab, QStringLiteral("天 没有业务往来的客户")));
    bar->addWidget(MakeButton(tab, QStringLiteral("btnSearch63"), QStringLiteral("统计"), [this] { Guarded([this] { searchChurn(); }); }));
    bar->addStretch(1);

    churned_ = new Query(QStringLiteral("Q_Khlsfx"), {}, kMainConnection, this);
    history_ = new Query(QStringLiteral("Q_Khlsfx1"), {}, kMainConnection, this);
    cxGrid631View = new DataGrid(tab, QStringLiteral("cxGrid631View"));
    cxGrid631View->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 140).count(QStringLiteral("数量："));
    cxGrid631View->addColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70);
    cxGrid631View->addColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100);
    cxGrid631View->addColumn(QStringLiteral("kt_name"), QStringLiteral("客户类型"), 80);
    cxGrid631View->addColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 80);
    cxGrid631View->addColumn(QStringLiteral("xssl"), QStringLiteral("历史消费总数量"), 100).quantity().sum();
    cxGrid631View->addColumn(QStringLiteral("xsje"), QStringLiteral("历史消费总金额"), 110).money().sum();
    cxGrid631View->addColumn(QStringLiteral("xslr"), QStringLiteral("历史销售利润总金额"), 120).money().sum();
    cxGrid631View->setQuery(churned_);
    // The history follows the focused customer; searchChurn calls the same loader directly, so an
    // empty result clears it too.
    connect(cxGrid631View, &DataGrid::currentRowChanged, this, [this] { Guarded([this] { loadChurnHistory(); }); });
    lMsg = MakeLabel(tab, {}, QStringLiteral("lMsg"));
    SetRole(lMsg, QStringLiteral("strong"));
    cxGrid632View = new DataGrid(tab, QStringLiteral("cxGrid632View"));
    cxGrid632View->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120).count(QStringLiteral("单据合计："));
    cxGrid632View->addColumn(QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90);
    cxGrid632View->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGrid632View->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130);
    cxGrid632View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid632View->addColumn(QStringLiteral("gg_name"), QStringLiteral("主演主唱"), 80);
    cxGrid632View->addColumn(QStringLiteral("color_name"), QStringLiteral("导演"), 80);
    cxGrid632View->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 70).money();
    cxGrid632View->addColumn(QStringLiteral("zhdj"), QStringLiteral("折后价"), 70).money();
    cxGrid632View->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 70).quantity().sum();
    cxGrid632View->addColumn(QStringLiteral("gl_zje"), QStringLiteral("总金额"), 90).money().sum();
    cxGrid632View->setQuery(history_);
    auto* l = new QVBoxLayout(tab);
    l->addLayout(bar);
    l->addWidget(cxGrid631View, 3);
    l->addWidget(lMsg);
    l->addWidget(cxGrid632View, 2);
    return tab;
}

// Puts the sub-tab back to its starting state and searches: on the 17th of a month the period
// becomes the 1st to the 17th, the combo its first entry and the view the table.
void AnalysisPage::enterGroup(GroupTab& t)
{
    const QDate today = QDate::currentDate();
    t.from->setDate(QDate(today.year(), today.month(), 1));
    t.to->setDate(today);
    {
        const QSignalBlocker block(t.combo);
        // Filled at each entry, so the list shows the code table as it is now.
        FillCodeCombo(t.combo, t.names.comboTable, t.names.comboName, t.names.comboCode, QStringLiteral("id"), t.names.comboAll);
        t.combo->setCurrentIndex(0);
    }
    {
        // Leaving the chart view here would toggle the chart button and start a search of its own,
        // followed by the one at the end. The buttons still exclude each other while their signals
        // are blocked.
        const QSignalBlocker block(t.tableView);
        const QSignalBlocker block2(t.chartView);
        t.tableView->setChecked(true);
    }
    searchGroup(t);
}

void AnalysisPage::searchGroup(GroupTab& t)
{
    const bool chart = t.chartView->isChecked();
    t.tablePanel->setVisible(!chart);
    t.chartPanel->setVisible(chart);
    // The first entry, or no entry at all, means no condition and gives an empty text; from index
    // 1 on, the entry's own text is the condition.
    const QString text = t.combo->currentIndex() <= 0 ? QString() : t.combo->currentText();
    Open(t.groupRows, ConsumptionByGroupSql({t.from->date(), t.to->date(), {}}, t.names.by, text));
    // Only the visible view is brought up to date. That is why switching between table and chart
    // goes through this whole method and does not merely swap the panels.
    if (chart)
        drawGroups(t);
    else
        loadGroupCustomers(t);
}

void AnalysisPage::loadGroupCustomers(GroupTab& t)
{
    // With no group focused, the heading and the customers are cleared, since those of the
    // previous search would otherwise stay beside an empty list.
    if (!HasRow(t.groups)) {
        t.label->clear();
        t.customerRows->close();
        return;
    }
    const QString group = t.groupRows->str(QStringLiteral("khtype"));
    // A group named 零售 gives the heading [零售]类型客户的详细消费 on the type sub-tab.
    t.label->setText(t.names.labelText.arg(group));
    Open(t.customerRows, CustomersOfGroupSql({t.from->date(), t.to->date(), {}}, t.names.by, group));
    // An empty result is closed, which leaves the query in the same state as when no group is
    // focused.
    if (t.customerRows->isEmpty()) t.customerRows->close();
}

void AnalysisPage::drawGroups(GroupTab& t)
{
    static const QStringList fields{QStringLiteral("xsje"), QStringLiteral("xssl"), QStringLiteral("xslr")};
    // Index 1 plots xssl, for example. If the combo has no selection its index is -1, and value()
    // falls back to the first field, the amount.
    t.chart->plot(t.groupRows, QStringLiteral("khtype"), fields.value(t.content->currentIndex(), fields.front()),
                  QueryChart::Kind::Bars, t.content->currentText());
}

void AnalysisPage::searchChurn()
{
    const Outcome<int> days = ChurnDays(tlsts->text());
    // A refused number shows its reason and leaves the list, the history and the cutoff of the
    // last good search together as they were.
    if (!days) {
        ShowInfo(days.refusal());
        return;
    }
    // Must be set before the history is loaded below, which reads the member.
    cutoff_ = ChurnCutoff(*days, QDate::currentDate());
    Open(churned_, ChurnedCustomersSql(cutoff_));
    loadChurnHistory();
}

void AnalysisPage::loadChurnHistory()
{
    if (!HasRow(cxGrid631View)) {
        lMsg->clear();
        history_->close();
        return;
    }
    lMsg->setText(QStringLiteral("客户：") + churned_->str(QStringLiteral("kh_name")) + QStringLiteral(" 历史消费清单"));
    // The customer is found by kh_sn, while the heading shows kh_name, so the SQL for the list
    // must deliver both.
    Open(history_, ChurnHistorySql(churned_->str(QStringLiteral("kh_sn")), cutoff_));
}

// Prints the group list of the current sub-tab, also while its chart is in view. The customers
// beside it and the history below the churn list are not printed.
void AnalysisPage::print()
{
    switch (cxPage6->currentIndex()) {
    case 0: PreviewGridList(byType_.groups, QStringLiteral("客户消费分析"), byType_.from->date(), byType_.to->date(), {}, this); break;
    case 1:
        PreviewGridList(byRegion_.groups, QStringLiteral("客户消费分析"), byRegion_.from->date(), byRegion_.to->date(), {}, this);
        break;
    default: {
        // An entry of 60 gives 最近60天没有发生业务往来的客户信息清单. The list has no period, so the dates stay
        // empty and this sentence, used as title and as the note field, tells the span instead.
        const QString note = QStringLiteral("最近") + tlsts->text().trimmed() + QStringLiteral("天没有发生业务往来的客户信息清单");
        PreviewGridList(cxGrid631View, note, {}, {}, {{QStringLiteral("note"), note}}, this);
        break;
    }
    }
}

void AnalysisPage::exportRows()
{
    // The order must follow that of the sub-tabs. The clamp below keeps an index of -1 from
    // reading before the array.
    DataGrid* grids[] = {byType_.groups, byRegion_.groups, cxGrid631View};
    ExportGridWithDialog(grids[std::clamp(cxPage6->currentIndex(), 0, 2)], this);
}

} // namespace

// The page class is local to this source file, so the window works with it through the
// AccountsPage interface alone.
AccountsPage* MakeAnalysisPage(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent)
{
    return new AnalysisPage(hooks, picker, parent);
}

} // namespace sales
