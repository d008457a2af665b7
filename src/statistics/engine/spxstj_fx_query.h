#pragma once
// Single-goods analysis: the goods' sales of this year, month and day set
// against all goods and against its class (the class and those below it),
// with its cost at the price of its first stock row (0 without one), and its
// net sold quantity per day or per month for the charts. Sales come from the
// posted sales and customer returns (returns subtracted); a document's date
// belongs to a year, month or day when its text begins with it, so counter
// sales with a time count on their day. Nothing is written: the table is
// computed by one statement.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/period.h"

#include <QDate>
#include <QList>
#include <QString>

#include "statistics/engine/namespace.h"

namespace statistics {

// Items 1 to 13 of the analysis ("全部数量" … "销售成本(元)"), each for the
// year, the month and the day of `today`. Ratios (items 7 to 10 and 12) are
// rounded to 2 places by the engine and 0 when the divisor is 0.
struct SingleGoodsAnalysis {
    static constexpr int kItems = 13;
    Money figures[kItems][3]; // [item − 1][0 year, 1 month, 2 day]
    Money at(int item, int column) const { return figures[item - 1][column]; }
};

// The captions of the items, by item number (1 … 13).
QString AnalysisItemCaption(int item);

SingleGoodsAnalysis AnalyseSingleGoods(const QString& goods, const QDate& today);

// Net sold quantity of the goods per day over the period (whole end day):
// gl_kdrq (the day), sl; by day.
SqlText SingleGoodsDailySql(const QString& goods, const Period& period);
// Per month between two "yyyy-MM" texts, both included: kdrq, sl; by month.
SqlText SingleGoodsMonthlySql(const QString& goods, const QString& fromMonth, const QString& toMonth);

} // namespace statistics
