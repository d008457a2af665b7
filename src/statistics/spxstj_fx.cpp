/*
 * Shows one goods item's yearly, monthly and daily figures in a grid and its sold quantity as a
 * line chart. A request leaves its code in goods_, and activation turns that code into rows for
 * the in-memory query behind the grid. The chart has a daily and a monthly mode, each with its own
 * input panel and search method, and both draw on the same chart widget. The code has to be set
 * before the window is shown, because activation reads it at once.
 */
#include "statistics/spxstj_fx.h"

#include "core/lookups.h"
#include "core/query.h"
#include "platform/chart.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "statistics/engine/spxstj_fx_query.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "statistics/engine/namespace.h"

namespace statistics {

QPointer<TF_Spxstj_Fx> F_Spxstj_Fx;

namespace {

// A new spin box holds 0 and setRange lifts that to the lower bound, so the years start at 1900
// and the months at 1 until rYfxClick sets them. Later values outside the bounds are clamped.
QSpinBox* MonthSpin(QWidget* parent, const QString& name, int lo, int hi)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    return s;
}

// Joins two spins into a year-month text with the month padded to two digits: 2024 and 3 give
// "2024-03". With years held to 1900 to 2100 the text has a fixed length, so such texts sort in
// the order of the months.
QString MonthOf(const QSpinBox* year, const QSpinBox* month)
{
    return QStringLiteral("%1-%2").arg(year->value()).arg(month->value(), 2, 10, QLatin1Char('0'));
}

} // namespace

TF_Spxstj_Fx::TF_Spxstj_Fx(QWidget* parent) : TForm(QStringLiteral("F_Spxstj_Fx"), QStringLiteral("单品分析"), parent)
{
    spmc = MakeLabel(this, QString(), QStringLiteral("spmc"));
    SetRole(spmc, QStringLiteral("strong"));
    btn_Exit = MakeButton(this, QStringLiteral("btn_Exit"), QStringLiteral("退出"), [this] { close(); });
    // FormActivate fills this query through loadRows; no statement is set on it here.
    table_ = new Query(QStringLiteral("Q_Tjfx"), QString(), kMainConnection, this);
    cxGrid1View = new DataGrid(this, QStringLiteral("cxGrid1View"));
    cxGrid1View->addColumn(QStringLiteral("ts_note"), QStringLiteral("分析项目"), 240);
    cxGrid1View->addColumn(QStringLiteral("ts_dj"), QStringLiteral("全年合计"), 120).money();
    cxGrid1View->addColumn(QStringLiteral("ts_sl"), QStringLiteral("当月合计"), 120).money();
    cxGrid1View->addColumn(QStringLiteral("ts_zje"), QStringLiteral("当日合计"), 120).money();
    cxGrid1View->setQuery(table_);

    rRfx = new QRadioButton(QStringLiteral("按日分析"), this);
    rRfx->setObjectName(QStringLiteral("rRfx"));
    rYfx = new QRadioButton(QStringLiteral("按月分析"), this);
    rYfx->setObjectName(QStringLiteral("rYfx"));
    rRfx->setChecked(true);
    // clicked answers the user's click and not setChecked, so dailyChart can check rRfx without
    // starting itself again.
    connect(rRfx, &QRadioButton::clicked, this, [this] { Guarded([this] { dailyChart(); }); });
    connect(rYfx, &QRadioButton::clicked, this, [this] { Guarded([this] { rYfxClick(); }); });
    RzPanel_Fx1 = new QWidget(this);
    RzPanel_Fx1->setObjectName(QStringLiteral("RzPanel_Fx1"));
    tdate11 = MakeDateEdit(RzPanel_Fx1, QStringLiteral("tdate11"));
    tdate12 = MakeDateEdit(RzPanel_Fx1, QStringLiteral("tdate12"));
    btnSearch1 = MakeButton(RzPanel_Fx1, QStringLiteral("btnSearch1"), QStringLiteral("查询"), [this] { Guarded([this] { btnSearch1Click(); }); });
    auto* d = new QHBoxLayout(RzPanel_Fx1);
    d->setContentsMargins(0, 0, 0, 0);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QWidget* w : {static_cast<QWidget*>(MakeLabel(RzPanel_Fx1, QStringLiteral("查询日期："))), static_cast<QWidget*>(tdate11),
                       static_cast<QWidget*>(MakeLabel(RzPanel_Fx1, QStringLiteral("至"))), static_cast<QWidget*>(tdate12),
                       static_cast<QWidget*>(btnSearch1)})
        d->addWidget(w);
    RzPanel_Fx2 = new QWidget(this);
    RzPanel_Fx2->setObjectName(QStringLiteral("RzPanel_Fx2"));
    nian1 = MonthSpin(RzPanel_Fx2, QStringLiteral("nian1"), 1900, 2100);
    yue1 = MonthSpin(RzPanel_Fx2, QStringLiteral("yue1"), 1, 12);
    nian2 = MonthSpin(RzPanel_Fx2, QStringLiteral("nian2"), 1900, 2100);
    yue2 = MonthSpin(RzPanel_Fx2, QStringLiteral("yue2"), 1, 12);
    btnSearch2 = MakeButton(RzPanel_Fx2, QStringLiteral("btnSearch2"), QStringLiteral("查询"), [this] { Guarded([this] { btnSearch2Click(); }); });
    auto* m = new QHBoxLayout(RzPanel_Fx2);
    m->setContentsMargins(0, 0, 0, 0);
    m->addWidget(MakeLabel(RzPanel_Fx2, QStringLiteral("统计月份：")));
    for (auto [spin, unit] : {std::pair{nian1, "年"}, std::pair{yue1, "月 至"}, std::pair{nian2, "年"}, std::pair{yue2, "月"}}) {
        m->addWidget(spin);
        m->addWidget(MakeLabel(RzPanel_Fx2, QString::fromUtf8(unit)));
    }
    m->addWidget(btnSearch2);
    // Agrees with rRfx being checked above: one of the two input panels is visible at a time.
    RzPanel_Fx2->hide();
    DBChart_Tjh = new QueryChart(this, QStringLiteral("DBChart_Tjh"));

    auto* chartPage = new QWidget(this);
    auto* c = new QVBoxLayout(chartPage);
    auto* choice = new QHBoxLayout;
    choice->addWidget(rRfx);
    choice->addWidget(rYfx);
    choice->addWidget(RzPanel_Fx1);
    choice->addWidget(RzPanel_Fx2);
    choice->addStretch(1);
    c->addLayout(choice);
    c->addWidget(DBChart_Tjh, 1);
    cxPage = new QTabWidget(this);
    cxPage->setObjectName(QStringLiteral("cxPage"));
    cxPage->addTab(cxGrid1View, QStringLiteral("表格显示"));
    cxPage->addTab(chartPage, QStringLiteral("图表显示"));
    // Connected after the pages are added, because the first addTab raises currentChanged and
    // would run a chart query during construction. The index is not looked at, so a turn to either
    // tab puts the chart back to its daily default.
    connect(cxPage, &QTabWidget::currentChanged, this, [this] { Guarded([this] { dailyChart(); }); });

    auto* top = new QHBoxLayout;
    top->addWidget(MakeLabel(this, QStringLiteral("商品名称：")));
    top->addWidget(spmc, 1);
    top->addWidget(btn_Exit);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(cxPage, 1);
    resize(820, 520);
}

// Stores the request without computing anything; the figures follow at the next activation.
void TF_Spxstj_Fx::prepare(const SingleGoodsRequest& r)
{
    goods_ = r.goods;
    spmc->setText(r.name);
}

void TF_Spxstj_Fx::FormActivate()
{
    const SingleGoodsAnalysis a = AnalyseSingleGoods(goods_, QDate::currentDate());
    QVector<QVector<QVariant>> rows;
    // Items below 5 are not listed, so the grid gets kItems - 4 rows. The value indexes 0, 1 and 2
    // stand for year, month and day and land in ts_dj, ts_sl and ts_zje, as the column captions
    // say.
    for (int item = 5; item <= SingleGoodsAnalysis::kItems; ++item)
        rows.append({AnalysisItemCaption(item), a.at(item, 0).toString(), a.at(item, 1).toString(), a.at(item, 2).toString()});
    table_->loadRows({QStringLiteral("ts_note"), QStringLiteral("ts_dj"), QStringLiteral("ts_sl"), QStringLiteral("ts_zje")},
                     {ColumnKind::Text, ColumnKind::Money, ColumnKind::Money, ColumnKind::Money}, rows);
    {
        // Going back from the chart page would raise currentChanged and run dailyChart for a page
        // that is being left. The page itself still switches.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(0);
    }
    for (const char* f : {"ts_dj", "ts_sl", "ts_zje"}) ApplyAmountColumnFormat(cxGrid1View->column(QString::fromUtf8(f)));
}

// Resets the daily mode to the first of this month up to today, dropping dates entered before: on
// 15 March the range is 1 to 15 March. The dates must be set before the search, which reads them
// from the edits.
void TF_Spxstj_Fx::dailyChart()
{
    RzPanel_Fx1->show();
    RzPanel_Fx2->hide();
    const QDate today = QDate::currentDate();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    rRfx->setChecked(true);
    btnSearch1Click();
}

// The query is a local that is gone when the method returns, so the chart has to take its points
// during plot.
void TF_Spxstj_Fx::btnSearch1Click()
{
    Query q(QStringLiteral("Q_ChartDpfx1"));
    const SqlText t = SingleGoodsDailySql(goods_, Period::of(tdate11->date(), tdate12->date(), PeriodEndRule::WholeDay));
    q.setSql(t.sql, t.params);
    q.open();
    DBChart_Tjh->plot(&q, QStringLiteral("gl_kdrq"), QStringLiteral("sl"), QueryChart::Kind::Line, QStringLiteral("销售数量"));
    DBChart_Tjh->setTitle(QStringLiteral("按日分析"));
}

// Resets the monthly mode to January through December of the current year, then searches. rYfx is
// not checked here, since the click that leads here has done that.
void TF_Spxstj_Fx::rYfxClick()
{
    RzPanel_Fx1->hide();
    RzPanel_Fx2->show();
    const int year = QDate::currentDate().year();
    nian1->setValue(year);
    nian2->setValue(year);
    yue1->setValue(1);
    yue2->setValue(12);
    btnSearch2Click();
}

void TF_Spxstj_Fx::btnSearch2Click()
{
    Query q(QStringLiteral("Q_ChartDpfx2"));
    const SqlText t = SingleGoodsMonthlySql(goods_, MonthOf(nian1, yue1), MonthOf(nian2, yue2));
    q.setSql(t.sql, t.params);
    q.open();
    DBChart_Tjh->plot(&q, QStringLiteral("kdrq"), QStringLiteral("sl"), QueryChart::Kind::Line, QStringLiteral("销售数量"));
    DBChart_Tjh->setTitle(QStringLiteral("按月分析"));
}

// An empty code or the discount item is ignored without a message. prepare has to come before
// exec, because activation during exec reads goods_.
void OpenSingleGoodsAnalysis(const SingleGoodsRequest& r)
{
    if (r.goods.isEmpty() || r.goods == kDiscountGoodsSn) return;
    TF_Spxstj_Fx* w = Kept(F_Spxstj_Fx);
    w->prepare(r);
    w->exec();
}

} // namespace statistics
