/*
 * Builds the period menu of the query windows and turns a chosen item into a pair of dates. A
 * choice runs through PeriodFor to the setPeriod callback; for DatePopup that callback fills both
 * date pickers and then starts the query. PeriodFor depends only on its arguments, so its results
 * can be checked for a given day.
 */
#include "platform/datepopup.h"

#include "platform/forms.h"
#include "platform/msgbox.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

QPair<QDate, QDate> PeriodFor(PeriodItem item, const QDate& today)
{
    // Month steps are counted from the first of the month, so they never meet a day that the
    // target month lacks, as 31 March minus one month would.
    const QDate month(today.year(), today.month(), 1);
    switch (item) {
    case PeriodItem::Today: return {today, today};
    case PeriodItem::Yesterday: return {today.addDays(-1), today.addDays(-1)};
    case PeriodItem::DayBefore: return {today.addDays(-2), today.addDays(-2)};
    case PeriodItem::LastSevenDays: return {today.addDays(-7), today};
    // On 15 March this is 1 February to 15 March, while PreviousMonth ends on the last day of
    // February.
    case PeriodItem::LastMonth: return {month.addMonths(-1), today};
    case PeriodItem::ThisMonth: return {month, today};
    // The day before the first of this month is the last day of the previous one, whatever its
    // length.
    case PeriodItem::PreviousMonth: return {month.addMonths(-1), month.addDays(-1)};
    case PeriodItem::LastSixMonths: return {month.addMonths(-6), today};
    case PeriodItem::LastTwelveMonths: return {month.addMonths(-12), today};
    case PeriodItem::AllTime: break;
    }
    // AllTime has a fixed first day, so rows dated before 2010 lie outside it.
    return {QDate(2010, 1, 1), today};
}

QMenu* MakePeriodMenu(QWidget* parent, std::function<void(const QDate&, const QDate&)> setPeriod, PeriodMenuItems which)
{
    auto* periods = new QMenu(parent);
    QList<QPair<QString, PeriodItem>> items{
        {QStringLiteral("今天(&T)"), PeriodItem::Today},
        {QStringLiteral("昨天(&U)"), PeriodItem::Yesterday},
        {QStringLiteral("前天(&V)"), PeriodItem::DayBefore},
        {QStringLiteral("最近七天(&W)"), PeriodItem::LastSevenDays},
        {QStringLiteral("最近一月(&X)"), PeriodItem::LastMonth},
        {QStringLiteral("本月(&Y)"), PeriodItem::ThisMonth},
        {QStringLiteral("上月(&Z)"), PeriodItem::PreviousMonth},
        {QStringLiteral("所有时间(&A)"), PeriodItem::AllTime}};
    if (which == PeriodMenuItems::WithMonths) {
        // AllTime must stay last. The first insertion goes to position 7 of 8 items, the second to
        // position 8 of 9, which leaves six months, twelve months, all time.
        items.insert(items.size() - 1, {QStringLiteral("最近6个月(&6)"), PeriodItem::LastSixMonths});
        items.insert(items.size() - 1, {QStringLiteral("最近12个月(&1)"), PeriodItem::LastTwelveMonths});
    }
    for (const auto& [caption, item] : items) {
        // Each action keeps its own copy of setPeriod and item, because the menu is used long
        // after this function has returned.
        periods->addAction(caption, parent, [setPeriod, item] {
            Guarded([&] {
                const auto [from, to] = PeriodFor(item, QDate::currentDate());
                setPeriod(from, to);
            });
        });
    }
    return periods;
}

QPushButton* DatePopup(QWidget* parent, QDateEdit* from, QDateEdit* to, std::function<void()> run, const QString& name,
                       PeriodMenuItems which)
{
    // The pickers are captured as pointers and must live as long as the menu can be used. Both
    // dates are set before run, so the query sees the complete new period.
    QMenu* menu = MakePeriodMenu(parent, [from, to, run](const QDate& a, const QDate& b) {
        from->setDate(a);
        to->setDate(b);
        if (run) run();
    }, which);
    return MenuButton(parent, name, QStringLiteral("▼"), menu);
}

void AddPeriodFields(QHBoxLayout* bar, QDateEdit* from, QDateEdit* to, QPushButton* popup, const QString& caption)
{
    QWidget* parent = from->parentWidget();
    bar->addWidget(new QLabel(caption, parent));
    bar->addWidget(from);
    bar->addWidget(new QLabel(QStringLiteral("至"), parent));
    bar->addWidget(to);
    bar->addWidget(popup);
}
