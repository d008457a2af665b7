/*
 * Shows partner balances with their documents, an income statement with its details, a balance
 * sheet and charts, one tab each. Activation fills the first tab; the others set their dates and
 * load when they are entered. Income statement, balance sheet and pies are built under the
 * window's key_ and then read back with that same key, so building has to come right before
 * reading. preparing_ mutes the row, filter and tab signals while code fills the controls.
 * Printing reads the queries behind the grids, so a report shows the rows last loaded.
 */
#include "finance/cwbb.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/period.h"
#include "core/query.h"
#include "core/rights.h"
#include "core/textutil.h"
#include "finance/engine/cwbb_rules.h"
#include "platform/chart.h"
#include "platform/datepopup.h"
#include "platform/grid.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

// QPointer becomes null when the window is destroyed, so the global does not dangle.
QPointer<TF_Cwbb> F_Cwbb;

namespace {

// These texts are the labels in the chart list and also the keys by which chartItemChosen,
// btnSearch4Click and setTjtChart tell the charts apart. The list is built from the same
// constants, so a changed wording stays consistent.
const QString kCwbbIncomePie = QStringLiteral("收入类饼图");
const QString kCwbbExpensePie = QStringLiteral("支出类饼图");
const QString kCwbbProfitChart = QStringLiteral("按月的利润图");
const QString kCwbbExpenseChart = QStringLiteral("按月的费用图");

// Year first and zero padded, so 5 March 2024 gives 2024-03-05 and text order equals date order.
// The balance sheet and the report headings use this form.
QString CwbbDay(const QDateEdit* d)
{
    return d->date().toString(QStringLiteral("yyyy-MM-dd"));
}

// The partner documents, the income statement and the details of its items take their period from
// here, so the same end rule applies to each of them. A different rule in one place would make
// details disagree with their totals.
Period CwbbPeriod(const QDateEdit* from, const QDateEdit* to)
{
    return Period::of(from->date(), to->date(), PeriodEndRule::WholeDay);
}

// QSpinBox holds values to its range, so a month outside 1 to 12 cannot reach the monthly
// statements.
QSpinBox* CwbbSpin(QWidget* parent, const QString& name, int min, int max)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    return s;
}

// top may be null when the box needs no bar above its body, as with the income details. The body
// takes the spare height, and the layouts make the box the parent of what they hold.
QWidget* CwbbBox(QWidget* parent, const QString& title, QLayout* top, QWidget* body)
{
    auto* box = new QGroupBox(title, parent);
    auto* v = new QVBoxLayout(box);
    if (top) v->addLayout(top);
    v->addWidget(body, 1);
    return box;
}

} // namespace

TF_Cwbb::TF_Cwbb(QWidget* parent)
    : TForm(QStringLiteral("F_Cwbb"), QStringLiteral("财务报表管理"), parent)
{
    btn_Prin = MakeButton(this, QStringLiteral("btn_Prin"), QStringLiteral("打印"), [this] { btn_PrinClick(); });
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    buildPartnerTab();
    buildBusinessTab();
    buildBalanceTab();
    buildChartTab();

    // The builders above assign cxTab1 to cxTab4, so they have to run before the pages are put
    // together.
    cxPage = MakePages(this, {{cxTab1, QStringLiteral("应收应付表")},
                              {cxTab2, QStringLiteral("经营情况表")},
                              {cxTab3, QStringLiteral("资产负债表")},
                              {cxTab4, QStringLiteral("财务图表")}});
    connect(cxPage, &QTabWidget::currentChanged, this, [this](int index) {
        if (!preparing_) Guarded([this, index] { tabChanged(index); });
    });

    bindKey(Qt::Key_Escape, [this] { close(); });
    // F2 serves three search buttons, so the page in front decides which one runs. On the chart
    // tab it works while the monthly panel is visible, because the pies have no months to search
    // by; the partner tab has no F2 search.
    bindKey(Qt::Key_F2, [this] {
        if (cxPage->currentWidget() == cxTab2) btnSearch2Click();
        else if (cxPage->currentWidget() == cxTab3) btnSearch3Click();
        else if (cxPage->currentWidget() == cxTab4 && RzPanel_Tjt->isVisible()) btnSearch4Click();
    });

    // The button bar goes to position 0, above the pages. If the window's layout is not a vertical
    // box, the cast gives null and the bar is left out.
    auto* v = qobject_cast<QVBoxLayout*>(layout());
    if (v) v->insertLayout(0, ButtonBar({btn_Prin, btn_Exit}));
    resize(1300, 680);
}

// 应收应付表: the partners' receivables and payables, and the documents of the
// partner in hand.
void TF_Cwbb::buildPartnerTab()
{
    cxTab1 = new QWidget(this);
    cxTab1->setObjectName(QStringLiteral("cxTab1"));
    tkey = MakeEdit(cxTab1, QStringLiteral("tkey"));
    RefusePunctuation(tkey);
    // The search runs on Enter and not at each keystroke, as it reads the balances from the
    // database again.
    connect(tkey, &QLineEdit::returnPressed, this, [this] { Guarded([this] { btnSearch1Click(); }); });
    btnSearch1 = MakeButton(cxTab1, QStringLiteral("btnSearch1"), QStringLiteral("查询"), [this] { btnSearch1Click(); });
    cxGrid11 = new DataGrid(cxTab1, QStringLiteral("cxGrid11"));
    cxGrid11->addColumn(QStringLiteral("dwname"), QStringLiteral("往来单位"), 150);
    cxGrid11->addColumn(QStringLiteral("dwlx"), QStringLiteral("单位类型"), 70);
    cxGrid11->addColumn(QStringLiteral("ysje"), QStringLiteral("我方应收金额"), 130).money().sum();
    cxGrid11->addColumn(QStringLiteral("yfje"), QStringLiteral("我方应付金额"), 130).money().sum();
    // The partner's code is of no use to the reader; btnCxClick takes it from the query to find
    // the documents.
    cxGrid11->addColumn(QStringLiteral("dwsn"), QStringLiteral("dwsn")).hidden();
    cxGrid11->setQuery(F_DataModule->query(QStringLiteral("Q_Cwbb1")));
    // Moving to another partner loads his documents. While preparing_ is set the signal is
    // ignored, since btnSearch1Click makes that call itself.
    connect(cxGrid11, &DataGrid::currentRowChanged, this, [this] {
        if (!preparing_) Guarded([this] { btnCxClick(); });
    });

    ysyfmx = MakeLabel(cxTab1, QString(), QStringLiteral("ysyfmx"));
    SetRole(ysyfmx, QStringLiteral("strong"));
    tdate11 = MakeDateEdit(cxTab1, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(cxTab1, QStringLiteral("tdate12"));
    // Choosing a period runs btnSearch1Click, which ends in btnCxClick, so the documents follow
    // the new dates. The balances on the left are selected by the keyword alone and do not depend
    // on the period.
    btnMenu1 = DatePopup(cxTab1, tdate11, tdate12, [this] { btnSearch1Click(); }, QStringLiteral("btnMenu1"));
    comGl = MakeCombo(cxTab1, QStringLiteral("comGl"));
    // btnCxClick casts the index of this list to PartnerDocFilter, so the texts must stand in the
    // order of that enum.
    comGl->addItems(PartnerDocFilterTexts());
    comGl->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Connected after addItems, because filling an empty combo moves its index from -1 to 0 and
    // would run the handler before cxGrid12 exists.
    connect(comGl, &QComboBox::currentIndexChanged, this, [this] {
        if (!preparing_) Guarded([this] { btnCxClick(); });
    });
    btnCx = MakeButton(cxTab1, QStringLiteral("btnCx"), QStringLiteral("查询"), [this] { btnCxClick(); });
    btnDy = MakeButton(cxTab1, QStringLiteral("btnDy"), QStringLiteral("打印明细"), [this] { btnDyClick(); });
    cxGrid12 = new DataGrid(cxTab1, QStringLiteral("cxGrid12"));
    cxGrid12->addColumn(QStringLiteral("rq"), QStringLiteral("日期"), 90).footerText(QStringLiteral("记录数："));
    cxGrid12->addColumn(QStringLiteral("djh"), QStringLiteral("单据号"), 120).count();
    cxGrid12->addColumn(QStringLiteral("zflx"), QStringLiteral("内容摘要"), 100);
    cxGrid12->addColumn(QStringLiteral("yfje"), QStringLiteral("应付金额"), 90).money().sum();
    cxGrid12->addColumn(QStringLiteral("sfje"), QStringLiteral("实付金额"), 90).money().sum();
    cxGrid12->addColumn(QStringLiteral("wfje"), QStringLiteral("欠款金额"), 90).money().sum().hidden();
    cxGrid12->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid12->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid12->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 150);
    cxGrid12->setQuery(F_DataModule->query(QStringLiteral("Q_Cwbb2")));
    auto* keyBar = new QHBoxLayout;
    keyBar->addWidget(new QLabel(QStringLiteral("输入单位相关信息进行查找："), cxTab1));
    keyBar->addWidget(tkey, 1);
    keyBar->addWidget(btnSearch1);
    auto* partnerBar = new QHBoxLayout;
    partnerBar->addWidget(new QLabel(QStringLiteral("应收应付明细："), cxTab1));
    partnerBar->addWidget(ysyfmx, 1);
    auto* filterBar = new QHBoxLayout;
    AddPeriodFields(filterBar, tdate11, tdate12, btnMenu1);
    filterBar->addSpacing(8);
    filterBar->addWidget(new QLabel(QStringLiteral("单据过滤："), cxTab1));
    filterBar->addWidget(comGl);
    filterBar->addWidget(btnCx);
    filterBar->addWidget(btnDy);
    filterBar->addStretch(1);
    auto* docBar = new QVBoxLayout;
    docBar->addLayout(partnerBar);
    docBar->addLayout(filterBar);
    auto* split = new QSplitter(Qt::Horizontal, cxTab1);
    split->addWidget(CwbbBox(cxTab1, QStringLiteral("应收应付汇总表"), keyBar, cxGrid11));
    split->addWidget(CwbbBox(cxTab1, QString(), docBar, cxGrid12));
    // 470 and 830 add up to the 1300 the window opens with; the user can move the divider from
    // there.
    split->setSizes({470, 830});
    auto* v = new QVBoxLayout(cxTab1);
    v->addWidget(split, 1);
}

// 经营情况表: the items of income and expense, and the rows of the item in hand.
void TF_Cwbb::buildBusinessTab()
{
    cxTab2 = new QWidget(this);
    cxTab2->setObjectName(QStringLiteral("cxTab2"));
    tdate21 = MakeDateEdit(cxTab2, QStringLiteral("tdate21"));
    tdate22 = MakeDateEdit(cxTab2, QStringLiteral("tdate22"));
    btnMenu2 = DatePopup(cxTab2, tdate21, tdate22, [this] { btnSearch2Click(); }, QStringLiteral("btnMenu2"));
    btnSearch2 = MakeButton(cxTab2, QStringLiteral("btnSearch2"), QStringLiteral("查询(F2)"), [this] { btnSearch2Click(); });
    cxGrid21 = new DataGrid(cxTab2, QStringLiteral("cxGrid21"));
    cxGrid21->addColumn(QStringLiteral("ts_note"), QStringLiteral("科目名称"), 180);
    cxGrid21->addColumn(QStringLiteral("ts_dj"), QStringLiteral("发生金额"), 110).money();
    cxGrid21->addColumn(QStringLiteral("ts_zje"), QStringLiteral("累计金额"), 110).money();
    // Hidden, but dispList needs it together with the item's name to choose the detail statement.
    cxGrid21->addColumn(QStringLiteral("g_sn"), QStringLiteral("g_sn")).hidden();
    cxGrid21->setQuery(F_DataModule->query(QStringLiteral("Q_Cwbb3")));
    // The item in focus drives the detail grid, except while btnSearch2Click is refilling the
    // list.
    connect(cxGrid21, &DataGrid::currentRowChanged, this, [this] {
        if (!preparing_) Guarded([this] { dispList(); });
    });
    cxGrid22 = new DataGrid(cxTab2, QStringLiteral("cxGrid22"));
    cxGrid22->addColumn(QStringLiteral("rq"), QStringLiteral("日期"), 130).count(QStringLiteral("记录数："));
    cxGrid22->addColumn(QStringLiteral("lx"), QStringLiteral("说明"), 100);
    cxGrid22->addColumn(QStringLiteral("je"), QStringLiteral("金额"), 100).money().sum();
    cxGrid22->addColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70);
    cxGrid22->addColumn(QStringLiteral("dnote"), QStringLiteral("备注"), 160);
    cxGrid22->setQuery(F_DataModule->query(QStringLiteral("Q_Cwbb4")));
    auto* bar = new QHBoxLayout;
    AddPeriodFields(bar, tdate21, tdate22, btnMenu2, QStringLiteral("统计日期："));
    bar->addWidget(btnSearch2);
    bar->addStretch(1);
    auto* split = new QSplitter(Qt::Horizontal, cxTab2);
    split->addWidget(cxGrid21);
    split->addWidget(CwbbBox(cxTab2, QStringLiteral("经营情况明细表"), nullptr, cxGrid22));
    split->setSizes({450, 850});
    auto* v = new QVBoxLayout(cxTab2);
    v->addLayout(bar);
    v->addWidget(split, 1);
}

// 资产负债表 on a day.
void TF_Cwbb::buildBalanceTab()
{
    cxTab3 = new QWidget(this);
    cxTab3->setObjectName(QStringLiteral("cxTab3"));
    tdate31 = MakeDateEdit(cxTab3, QStringLiteral("tdate31"));
    // Shows the day the sheet was last built for. The date field beside it can be changed
    // afterwards without a new search, so the two may differ.
    zcfzr = MakeLabel(cxTab3, QString(), QStringLiteral("zcfzr"));
    SetRole(zcfzr, QStringLiteral("strong"));
    btnSearch3 = MakeButton(cxTab3, QStringLiteral("btnSearch3"), QStringLiteral("查询(F2)"), [this] { btnSearch3Click(); });
    cxGrid2 = new DataGrid(cxTab3, QStringLiteral("cxGrid2"));
    cxGrid2->addColumn(QStringLiteral("ts_note"), QStringLiteral("科目名称"), 220);
    cxGrid2->addColumn(QStringLiteral("ts_zje"), QStringLiteral("期末金额"), 130).money();
    cxGrid2->setQuery(F_DataModule->query(QStringLiteral("Q_Cwbb5")));
    cxGrid2->setMaximumWidth(560);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("日期："), cxTab3));
    bar->addWidget(tdate31);
    bar->addWidget(btnSearch3);
    bar->addSpacing(24);
    bar->addWidget(new QLabel(QStringLiteral("资产负债日："), cxTab3));
    bar->addWidget(zcfzr);
    bar->addStretch(1);
    auto* v = new QVBoxLayout(cxTab3);
    v->addLayout(bar);
    auto* h = new QHBoxLayout;
    h->addWidget(cxGrid2, 1);
    h->addStretch(1);
    v->addLayout(h, 1);
}

// 财务图表: the pies beside the list of charts, or the monthly chart.
void TF_Cwbb::buildChartTab()
{
    cxTab4 = new QWidget(this);
    cxTab4->setObjectName(QStringLiteral("cxTab4"));
    xmTreeView = new QTreeWidget(cxTab4);
    xmTreeView->setObjectName(QStringLiteral("xmTreeView"));
    xmTreeView->setHeaderHidden(true);
    xmTreeView->setRootIsDecorated(false);
    xmTreeView->setFixedWidth(150);
    // Each item adds itself to the tree through its parent argument. The income pie has to stay
    // first, because tabChanged highlights item 0 and then draws that pie.
    for (const QString& item : {kCwbbIncomePie, kCwbbExpensePie, kCwbbProfitChart, kCwbbExpenseChart})
        new QTreeWidgetItem(xmTreeView, {item});
    // itemClicked comes from the mouse, not from setCurrentItem, so code that moves the highlight
    // must call chartItemChosen itself.
    connect(xmTreeView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        Guarded([this, item] { chartItemChosen(item->text(0)); });
    });
    DBChart_Tjh = new QueryChart(cxTab4, QStringLiteral("DBChart_Tjh"));
    buildMonthlyChartPanel();
    auto* right = new QVBoxLayout;
    // Both panels sit in the same column and one is hidden when the other is shown: showPie brings
    // up this one, setTjtChart the monthly one.
    right->addWidget(DBChart_Tjh, 1);
    right->addWidget(RzPanel_Tjt, 1);
    auto* h = new QHBoxLayout(cxTab4);
    h->addWidget(xmTreeView);
    h->addLayout(right, 1);
}

// The monthly profit or expense chart with its months and its kind of chart.
void TF_Cwbb::buildMonthlyChartPanel()
{
    RzPanel_Tjt = new QWidget(cxTab4);
    RzPanel_Tjt->setObjectName(QStringLiteral("RzPanel_Tjt"));
    nian1 = CwbbSpin(RzPanel_Tjt, QStringLiteral("nian1"), 1900, 2100);
    yue1 = CwbbSpin(RzPanel_Tjt, QStringLiteral("yue1"), 1, 12);
    nian2 = CwbbSpin(RzPanel_Tjt, QStringLiteral("nian2"), 1900, 2100);
    yue2 = CwbbSpin(RzPanel_Tjt, QStringLiteral("yue2"), 1, 12);
    btnSearch4 = MakeButton(RzPanel_Tjt, QStringLiteral("btnSearch4"), QStringLiteral("统计(F2)"), [this] { btnSearch4Click(); });
    rZxt = new QRadioButton(QStringLiteral("柱状图形"), RzPanel_Tjt);
    rZxt->setObjectName(QStringLiteral("rZxt"));
    rQxt = new QRadioButton(QStringLiteral("曲线图形"), RzPanel_Tjt);
    rQxt->setObjectName(QStringLiteral("rQxt"));
    rZxt->setChecked(true);
    // clicked is not emitted by setChecked, so the reset to bars in chartItemChosen does not draw
    // the chart before the new figures are loaded.
    for (QRadioButton* r : {rZxt, rQxt})
        connect(r, &QRadioButton::clicked, this, [this] { Guarded([this] { setTjtChart(); }); });
    DBChart1 = new QueryChart(RzPanel_Tjt, QStringLiteral("DBChart1"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("统计月份："), RzPanel_Tjt));
    bar->addWidget(nian1);
    bar->addWidget(new QLabel(QStringLiteral("年"), RzPanel_Tjt));
    bar->addWidget(yue1);
    bar->addWidget(new QLabel(QStringLiteral("月"), RzPanel_Tjt));
    bar->addWidget(new QLabel(QStringLiteral("至"), RzPanel_Tjt));
    bar->addWidget(nian2);
    bar->addWidget(new QLabel(QStringLiteral("年"), RzPanel_Tjt));
    bar->addWidget(yue2);
    bar->addWidget(new QLabel(QStringLiteral("月"), RzPanel_Tjt));
    bar->addWidget(btnSearch4);
    bar->addSpacing(16);
    bar->addWidget(rZxt);
    bar->addWidget(rQxt);
    bar->addStretch(1);
    auto* pv = new QVBoxLayout(RzPanel_Tjt);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addLayout(bar);
    pv->addWidget(DBChart1, 1);
    // Hidden until a monthly chart is chosen. The F2 handler relies on this visibility to know
    // whether a monthly search makes sense.
    RzPanel_Tjt->hide();
}

// Resets the first tab with the month so far, on 17 May for example 1 May to 17 May. preparing_
// stays set throughout, so returning to the first page does not count as the user changing tabs.
void TF_Cwbb::FormActivate()
{
    preparing_ = true;
    tkey->clear();
    const QDate today = QDate::currentDate();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    cxPage->setCurrentWidget(cxTab1);
    // Fills the documents as well although preparing_ is set: btnSearch1Click calls btnCxClick
    // directly, and the flag mutes signals, not direct calls.
    btnSearch1Click();
    preparing_ = false;
}

void TF_Cwbb::FormClose()
{
    // The lines built go with the window's key.
    key_.release();
}

// Each entry to a tab sets its dates back to the defaults and loads it again, so a period chosen
// earlier does not survive a change of tab. The partner tab has no branch and keeps its dates and
// rows.
void TF_Cwbb::tabChanged(int index)
{
    const QWidget* tab = cxPage->widget(index);
    const QDate today = QDate::currentDate();
    if (tab == cxTab2) {
        tdate21->setDate(QDate(today.year(), today.month(), 1));
        tdate22->setDate(today);
        btnSearch2Click();
    } else if (tab == cxTab3) {
        tdate31->setDate(today);
        btnSearch3Click();
    } else if (tab == cxTab4) {
        xmTreeView->setCurrentItem(xmTreeView->topLevelItem(0));
        chartItemChosen(kCwbbIncomePie);
    }
}

void TF_Cwbb::btnSearch1Click()
{
    {
        // The former value is put back instead of false, because FormActivate calls this with the
        // flag already set and needs it to stay set. Muting the row signal avoids loading the
        // documents once through the signal and again through the call below.
        const bool was = preparing_;
        preparing_ = true;
        Query* q = cxGrid11->query();
        q->setSqlInTurn(PartnerBalancesSql(SanitizeText(tkey->text().trimmed())));
        q->open();
        preparing_ = was;
    }
    btnCxClick();
}

void TF_Cwbb::btnCxClick()
{
    Query* b = cxGrid11->query();
    // Without a partner there is no code to search by, so the name is cleared and no document
    // statement is built.
    if (!b->active() || b->isEmpty()) {
        ysyfmx->clear();
        return;
    }
    // The label is also the source of the partner's name in the heading of the printed document
    // list.
    ysyfmx->setText(b->str(QStringLiteral("dwname")));
    // Type and code are passed together to identify the partner. currentIndex is -1 when nothing
    // is selected; std::max turns that into 0, the first filter.
    const SqlText s = PartnerDocumentsSql(b->str(QStringLiteral("dwlx")), b->str(QStringLiteral("dwsn")),
                                          CwbbPeriod(tdate11, tdate12),
                                          static_cast<PartnerDocFilter>(std::max(0, comGl->currentIndex())));
    OpenQuery(cxGrid12->query(), s.sql, s.params);
}

// Builds the statement for the chosen period and reads its lines back. The flag is set during the
// open so that a row change raised by it does not run dispList, and is then restored as in
// btnSearch1Click.
void TF_Cwbb::btnSearch2Click()
{
    BuildIncomeStatement(key_.get(), CwbbPeriod(tdate21, tdate22));
    const SqlText s = StatementLinesSql(key_.get());
    const bool was = preparing_;
    preparing_ = true;
    OpenQuery(cxGrid21->query(), s.sql, s.params);
    preparing_ = was;
}

// Opens the rows behind the item in focus for the period in the date fields. Some items may have
// no detail statement; the optional is then empty and no query is opened.
void TF_Cwbb::dispList()
{
    Query* q = cxGrid21->query();
    if (!q->active() || q->isEmpty()) return;
    const std::optional<SqlText> s = IncomeLineDetailSql(q->str(QStringLiteral("g_sn")), q->str(QStringLiteral("ts_note")),
                                                         CwbbPeriod(tdate21, tdate22));
    if (s) OpenQuery(cxGrid22->query(), s->sql, s->params);
}

void TF_Cwbb::btnSearch3Click()
{
    // One text serves both the label and the builder, so the day displayed is the day the figures
    // were made for.
    const QString day = CwbbDay(tdate31);
    zcfzr->setText(day);
    BuildBalanceSheet(key_.get(), day);
    const SqlText s = StatementLinesSql(key_.get());
    OpenQuery(cxGrid2->query(), s.sql, s.params);
}

// Builds the chosen pie's lines, then plots ts_zje per ts_note. It uses a query of its own, so the
// rows in the income and balance sheet grids are left alone. No period is passed, unlike for the
// income statement.
void TF_Cwbb::showPie(bool income)
{
    if (income) BuildIncomePie(key_.get());
    else BuildExpensePie(key_.get());
    const SqlText s = StatementLinesSql(key_.get());
    Query* q = F_DataModule->query(QStringLiteral("Q_ChartCwbb"));
    OpenQuery(q, s.sql, s.params);
    RzPanel_Tjt->hide();
    DBChart_Tjh->show();
    DBChart_Tjh->plot(q, QStringLiteral("ts_note"), QStringLiteral("ts_zje"), QueryChart::Kind::Pie,
                      income ? kCwbbIncomePie : kCwbbExpensePie);
    DBChart_Tjh->setTitle(income ? kCwbbIncomePie : kCwbbExpensePie);
    DBChart_Tjh->setLegendVisible(true);
}

void TF_Cwbb::chartItemChosen(const QString& item)
{
    // Stored first, because btnSearch4Click and setTjtChart decide by it which figures and which
    // titles to use.
    chartItem_ = item;
    if (item == kCwbbIncomePie || item == kCwbbExpensePie) {
        showPie(item == kCwbbIncomePie);
        return;
    }
    // A monthly chart starts with the whole current year as bars: chosen in 2025, it runs from
    // month 1 to month 12 of 2025. Months set for an earlier chart are overwritten.
    const int year = QDate::currentDate().year();
    nian1->setValue(year);
    nian2->setValue(year);
    yue1->setValue(1);
    yue2->setValue(12);
    rZxt->setChecked(true);
    btnSearch4Click();
}

void TF_Cwbb::btnSearch4Click()
{
    // A pie or an unset choice has no monthly statement, so nothing is loaded.
    if (chartItem_ != kCwbbProfitChart && chartItem_ != kCwbbExpenseChart) return;
    const QString from = MonthText(nian1->value(), yue1->value());
    const QString to = MonthText(nian2->value(), yue2->value());
    // Both statements have to deliver the fields js_rq and xslr, because setTjtChart plots those
    // names for profit and expense alike.
    const SqlText s = chartItem_ == kCwbbProfitChart ? MonthlyProfitSql(from, to) : MonthlyExpenseSql(from, to);
    OpenQuery(F_DataModule->query(QStringLiteral("Q_ChartCwbb2")), s.sql, s.params);
    setTjtChart();
}

// Draws from the query that btnSearch4Click opened and does not run it again, so switching between
// bars and line is a mere redraw of the same figures.
void TF_Cwbb::setTjtChart()
{
    if (chartItem_ != kCwbbProfitChart && chartItem_ != kCwbbExpenseChart) return;
    DBChart_Tjh->hide();
    RzPanel_Tjt->show();
    DBChart1->plot(F_DataModule->query(QStringLiteral("Q_ChartCwbb2")), QStringLiteral("js_rq"), QStringLiteral("xslr"),
                   rZxt->isChecked() ? QueryChart::Kind::Bars : QueryChart::Kind::Line,
                   chartItem_ == kCwbbProfitChart ? QStringLiteral("利润") : QStringLiteral("费用"));
    DBChart1->setTitle(chartItem_);
    DBChart1->setLegendVisible(false);
}

// The first entry of each column is a field of the query handed to preview, so it must match the
// names the balance statement delivers. The footer sums the same two amounts as the grid.
ListReport TF_Cwbb::balanceReport() const
{
    return {.title = QStringLiteral("应收应付汇总表"),
            .columns = {{QStringLiteral("dwname"), QStringLiteral("往来单位")},
                        {QStringLiteral("dwlx"), QStringLiteral("单位类型")},
                        {QStringLiteral("ysje"), QStringLiteral("我方应收金额"), QStringLiteral("money")},
                        {QStringLiteral("yfje"), QStringLiteral("我方应付金额"), QStringLiteral("money")}},
            .footer = QStringLiteral("合计　我方应收金额：{{@sum ysje|money}}　我方应付金额：{{@sum yfje|money}}"),
            .printDate = QStringLiteral("打印时间：{{@time}}")};
}

ListReport TF_Cwbb::documentsReport() const
{
    ListReport lr{.title = QStringLiteral("应收应付明细表"),
                  .columns = {{QStringLiteral("rq"), QStringLiteral("日期")},
                              {QStringLiteral("djh"), QStringLiteral("单号")},
                              {QStringLiteral("zflx"), QStringLiteral("内容摘要")},
                              {QStringLiteral("yfje"), QStringLiteral("应付金额"), QStringLiteral("money")},
                              {QStringLiteral("sfje"), QStringLiteral("实付金额"), QStringLiteral("money")},
                              {QStringLiteral("u_name"), QStringLiteral("经办人")},
                              {QStringLiteral("a_name"), QStringLiteral("操作员")},
                              {QStringLiteral("dnote"), QStringLiteral("备注")}},
                  .heading = QStringLiteral("统计时间：{{date1}} 至 {{date2}}　往来单位：{{dwName}}"),
                  .footer = QStringLiteral("应付合计：{{@sum yfje|money}}　实付合计：{{@sum sfje|money}}"),
                  .printDate = QStringLiteral("打印时间：{{@time}}")};
    // setPeriod supplies date1 and date2 for the heading from the date fields; dwName comes from
    // the label that btnCxClick sets. Each placeholder in the heading needs its value set here.
    lr.setPeriod(CwbbDay(tdate11), CwbbDay(tdate12));
    lr.setVariable(QStringLiteral("dwName"), ysyfmx->text());
    return lr;
}

ListReport TF_Cwbb::incomeReport() const
{
    ListReport lr{.title = QStringLiteral("经营情况表"),
                  .columns = {{QStringLiteral("ts_note"), QStringLiteral("科目名称"), QStringLiteral("indented")},
                              {QStringLiteral("ts_dj"), QStringLiteral("发生金额"), QStringLiteral("money")},
                              {QStringLiteral("ts_zje"), QStringLiteral("累计金额"), QStringLiteral("money")}},
                  .heading = QStringLiteral("统计日期：{{date1}} 至 {{date2}}"),
                  .printDate = QStringLiteral("打印时间：{{@time}}")};
    // The heading takes its period from the date fields of this tab, not from the rows.
    lr.setPeriod(CwbbDay(tdate21), CwbbDay(tdate22));
    return lr;
}

ListReport TF_Cwbb::balanceSheetReport() const
{
    ListReport lr{.title = QStringLiteral("资产负债表"),
                  .columns = {{QStringLiteral("ts_note"), QStringLiteral("科目名称"), QStringLiteral("indented")},
                              {QStringLiteral("ts_zje"), QStringLiteral("期末金额"), QStringLiteral("money")}},
                  .heading = QStringLiteral("资产负债日：{{date1}}"),
                  .printDate = QStringLiteral("打印时间：{{@time}}")};
    // Takes the day from the label and not from the date field, so the heading names the day the
    // sheet was built for even if the field has been changed since.
    lr.setVariable(QStringLiteral("date1"), zcfzr->text());
    return lr;
}

// Prints the main list of the page in front. The chart tab has no branch, so the button does
// nothing there; the partner's documents have their own button, handled by btnDyClick.
void TF_Cwbb::btn_PrinClick()
{
    const QWidget* tab = cxPage->currentWidget();
    if (tab == cxTab1) balanceReport().preview(cxGrid11->query(), this);
    else if (tab == cxTab2) incomeReport().preview(cxGrid21->query(), this);
    else if (tab == cxTab3) balanceSheetReport().preview(cxGrid2->query(), this);
}

void TF_Cwbb::btnDyClick()
{
    documentsReport().preview(cxGrid12->query(), this);
}

// Returns false when the user lacks the right, after telling him so. Otherwise it returns true
// once the modal window has been closed, since exec waits for that.
bool OpenFinancialReports(QWidget* parent)
{
    // The window is kept under the main window whoever opens it.
    Q_UNUSED(parent);
    if (!HasRight(RightGroup::Daily, 10)) {
        ShowInfo(QStringLiteral("您没有权限进行财务报表！"));
        return false;
    }
    Kept(F_Cwbb)->exec();
    return true;
}

} // namespace finance
