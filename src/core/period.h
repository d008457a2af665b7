#pragma once
// A period of the statistics and list windows: the start and end days as the
// pickers give them ("yyyy-MM-dd") and how the end is compared. Stored dates
// are text; journal rows of counter sales carry the time of day after the
// date. A window of the sales kind counts the whole end day (the end text
// followed by " 23:59:59"); one of the purchase kind compares with the bare
// end day, so a stored "2024-05-31 10:00:00" falls after a period ending on
// 2024-05-31.
#include <QDate>
#include <QString>

enum class PeriodEndRule { BareDay, WholeDay };

struct Period {
    QString from; // "yyyy-MM-dd"
    QString to;   // "yyyy-MM-dd"
    PeriodEndRule rule = PeriodEndRule::WholeDay;

    static Period of(const QDate& from, const QDate& to, PeriodEndRule rule);
    // What a stored date is compared with: column >= from and column <= endText().
    QString endText() const;
    // The last moment of a day ("yyyy-MM-dd 23:59:59"): a stored date with or
    // without its time of day compares <= it when it falls on that day.
    static QString endOfDay(const QString& day);
};
