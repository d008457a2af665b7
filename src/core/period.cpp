/*
 * Turns dates into fixed-width text, so that comparing a period's bounds as strings follows the
 * order of time.
 */
#include "core/period.h"

Period Period::of(const QDate& from, const QDate& to, PeriodEndRule rule)
{
    return {from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")), rule};
}

QString Period::endText() const
{
    return rule == PeriodEndRule::WholeDay ? endOfDay(to) : to;
}

QString Period::endOfDay(const QString& day)
{
    return day + QStringLiteral(" 23:59:59");
}
