#pragma once
// Rows on the days around a period, for the tests that a list of the period
// counts the rows dated on its first and on its last day (a stored time of
// day on the last day included) and leaves out those of the days just
// outside. Each day's rows carry an amount of their own, so what a list shows
// tells which days it counted: 1, 10 and 100 inside, 1000 and 10000 outside;
// a sum over the period is 111.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/query.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace period_ends {

inline const QString kFrom = QStringLiteral("2026-03-01");
inline const QString kTo = QStringLiteral("2026-03-31");

struct BoundaryDay {
    int n;        // 0 … 4, for the rows' numbers
    QString date; // as stored
    int amount;
};

// The day before, the first day, the last day, the last day with a time of
// day and the day after. The time is "17:45:00" where the stored column has
// room for it, "17:45" in a column of 16 characters.
inline QList<BoundaryDay> BoundaryDays(int columnWidth = 32)
{
    const QString timed = columnWidth >= 19 ? QStringLiteral("2026-03-31 17:45:00") : QStringLiteral("2026-03-31 17:45");
    return {{0, QStringLiteral("2026-02-28"), 1000},
            {1, kFrom, 1},
            {2, kTo, 10},
            {3, timed, 100},
            {4, QStringLiteral("2026-04-01"), 10000}};
}

// The rows of the days inside as a list shows them, and as a sum.
inline const QStringList kInside{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100")};
inline const QStringList kInsideSum{QStringLiteral("111")};

// The inside days' amounts each times a factor ("-0.5"), in text order.
inline QStringList InsideTimes(const QString& factor)
{
    QStringList out;
    for (const QString& a : kInside) out << (Money::fromString(a) * Money::fromString(factor)).toString();
    std::sort(out.begin(), out.end());
    return out;
}

// Two lists' values together, in text order.
inline QStringList Together(QStringList a, const QStringList& b)
{
    a << b;
    std::sort(a.begin(), a.end());
    return a;
}

// One list of a period and what it must show in one of its fields: the values
// of every row, in text order.
struct ListCase {
    QString list;
    SqlText sql;
    QString field;
    QStringList expected;
};

// A field's values over a statement's rows in text order: dates as stored,
// amounts in their plain text form ("10", "0.5").
inline QStringList FieldValues(const SqlText& s, const QString& field)
{
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}"));
    Query q(QStringLiteral("PeriodEnds"));
    q.setSql(s.sql, s.params);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        const QString text = q.str(field);
        out << (date.match(text).hasMatch() ? text : q.money(field).toString());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every list whose field shows other values than it must, with what it
// showed; empty when all agree.
inline QString ListsOffPeriod(const QList<ListCase>& cases)
{
    QStringList off;
    for (const ListCase& c : cases) {
        const QStringList got = FieldValues(c.sql, c.field);
        if (got != c.expected)
            off << QStringLiteral("%1 (%2): %3, not %4")
                       .arg(c.list, c.field, got.join(QLatin1Char(',')), c.expected.join(QLatin1Char(',')));
    }
    return off.join(QLatin1Char('\n'));
}

} // namespace period_ends
