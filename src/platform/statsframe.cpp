/*
 * Ties tab changes, date pickers and preset menus to one run callback, and keeps a chart that can
 * be redrawn as bars or a pie. A change of tab goes to enter_ when one is set, else to run_; a
 * preset first fills the current tab's pair, then runs that tab. While activate() works,
 * activating_ mutes the tab signal. ChartTab remembers its last plot() arguments, so its radio
 * buttons can redraw without the caller.
 */
#include "platform/statsframe.h"

#include "core/query.h"
#include "platform/chart.h"
#include "platform/datepopup.h"
#include "platform/forms.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

void OpenStatement(Query* q, const SqlText& t)
{
    q->setSql(t.sql, t.params);
    q->open();
}

void AddPeriodToBar(QBoxLayout* bar, const QString& caption, const PeriodPair* period)
{
    QWidget* owner = bar->parentWidget();
    bar->addWidget(MakeLabel(owner, caption));
    bar->addWidget(period->from);
    bar->addWidget(MakeLabel(owner, QStringLiteral("至")));
    bar->addWidget(period->to);
    bar->addWidget(period->menu);
}

Period PeriodPair::period() const
{
    return Period::of(from->date(), to->date(), rule);
}

void PeriodPair::setDates(const QDate& a, const QDate& b)
{
    from->setDate(a);
    to->setDate(b);
}

StatsTabs::StatsTabs(TForm* form, QTabWidget* page, std::function<void(int)> run)
    : QObject(form), form_(form), page_(page), run_(std::move(run))
{
    connect(page_, &QTabWidget::currentChanged, this, [this](int tab) {
        // QTabWidget reports -1 when its last tab goes, which is no index for a callback.
        if (activating_ || tab < 0) return;
        Guarded([&] { enter_ ? enter_(tab) : run_(tab); });
    });
}

StatsTabs::~StatsTabs()
{
    // Frees the PeriodPair structs alone; the widgets they point to are not deleted here.
    qDeleteAll(owned_);
}

PeriodPair* StatsTabs::addPair(QWidget* parent, const PeriodPairNames& names, PeriodEndRule rule, const QList<int>& tabs)
{
    auto* p = new PeriodPair{MakeDateEdit(parent, names.from), MakeDateEdit(parent, names.to), nullptr, rule};
    // The preset looks up the current tab's pair when it is chosen; it is not bound to the pair
    // being built.
    QMenu* menu = MakePeriodMenu(parent, [this](const QDate& a, const QDate& b) { applyPreset(a, b); });
    p->menu = MenuButton(parent, names.menu, QStringLiteral("▼"), menu);
    owned_ << p;
    pairs_.append({tabs, p});
    return p;
}

PeriodPair* StatsTabs::addNumberedPair(QWidget* parent, int n, PeriodEndRule rule, int tab)
{
    return addPair(parent, {QStringLiteral("tdate%11").arg(n), QStringLiteral("tdate%12").arg(n), QStringLiteral("btnMenu%1").arg(n)},
                   rule, {tab});
}

PeriodPair* StatsTabs::pairOf(int tab) const
{
    // If a tab is listed for two pairs, the one added first wins.
    for (const auto& [tabs, pair] : pairs_)
        if (tabs.contains(tab)) return pair;
    return nullptr;
}

int StatsTabs::current() const
{
    return page_->currentIndex();
}

void StatsTabs::runCurrent()
{
    run_(current());
}

void StatsTabs::applyPreset(const QDate& from, const QDate& to)
{
    PeriodPair* p = currentPair();
    if (!p) return;
    p->setDates(from, to);
    runCurrent();
}

void StatsTabs::activate(const std::function<void()>& prepare)
{
    // Cleared again on every way out, also when prepare throws.
    const QScopedValueRollback<bool> activating(activating_, true);
    const QDate today = QDate::currentDate();
    // Dates are set before prepare runs, so prepare can still replace them.
    for (const auto& entry : pairs_) entry.second->setDates(QDate(today.year(), today.month(), 1), today);
    if (prepare) prepare();
    page_->setCurrentIndex(0);
    // setCurrentIndex signals nothing if tab 0 is current already and is muted otherwise, so this
    // call makes the single run.
    run_(0);
}

ChartTab::ChartTab(QWidget* parent, const QString& chartName) : QWidget(parent)
{
    chart = new QueryChart(this, chartName);
    rZxt = new QRadioButton(QStringLiteral("柱状显示"), this);
    rZxt->setObjectName(QStringLiteral("rZxt"));
    rBzt = new QRadioButton(QStringLiteral("饼状显示"), this);
    rBzt->setObjectName(QStringLiteral("rBzt"));
    // Checked before the signals are connected, so nothing is plotted while q_ is still null.
    rZxt->setChecked(true);
    for (QRadioButton* r : {rZxt, rBzt})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A switch toggles both buttons, one off and one on; reacting to "on" gives one
            // replot.
            if (on) Guarded([this] { replot(); });
        });
    auto* choice = new QHBoxLayout;
    choice->addWidget(rZxt);
    choice->addWidget(rBzt);
    choice->addStretch(1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(choice);
    l->addWidget(chart, 1);
}

void ChartTab::plot(Query* q, const QString& labelField, const QString& valueField, const QString& subject,
                    const Period& period, const QString& axisTitle, const QString& titleTail)
{
    // The query is kept as a bare pointer and must outlive later switches of the radio buttons.
    q_ = q;
    label_ = labelField;
    value_ = valueField;
    title_ = subject.isEmpty() ? QString()
                               : subject + QStringLiteral("(") + period.from + QStringLiteral("至") + period.to + QStringLiteral(")") +
                                                 titleTail;
    axis_ = axisTitle;
    replot();
}

void ChartTab::reset()
{
    // With rZxt muted and rBzt's "off" ignored, going back to bars does not replot the old query.
    const QSignalBlocker block(rZxt);
    rZxt->setChecked(true);
}

void ChartTab::replot()
{
    chart->plot(q_, label_, value_, rBzt->isChecked() ? QueryChart::Kind::Pie : QueryChart::Kind::Bars, axis_);
    chart->setLegendVisible(legendWithPie && rBzt->isChecked());
    chart->setTitle(title_);
}
