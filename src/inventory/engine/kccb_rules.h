#pragma once
// Stock cost by month: the month rows of the stock summary (kzm_kcjs) over a
// range of months, for one warehouse or for all together; newest month first.
#include "core/dcomm.h"

#include "inventory/engine/namespace.h"

namespace inventory {

// "yyyy-MM" of a year and a month as typed (a one-digit month padded).
QString MonthText(int year, int month);

// Columns: js_rq, ckname, sl, zje, cgsl, cgje, xssl, xsje, xslr, xscb. The
// amounts zje, cgje, xsje and xslr are rounded to cents; for all warehouses
// (an empty code) they are the rounded sums of the month's rows, named
// "所有仓库". A start after the end gives nothing.
SqlText StockCostSql(const QString& fromMonth, const QString& toMonth, const QString& warehouse);

} // namespace inventory
