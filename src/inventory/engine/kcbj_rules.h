#pragma once
// The stock alarm: goods below their minimum stock, over all warehouses (the
// goods total) or in one (its stock row, which the goods must have), and the
// purchase, purchase-return, sales and customer-return lines of a goods item
// in a period.
#include "core/dcomm.h"
#include "core/outcome.h"

#include "inventory/engine/namespace.h"

namespace inventory {

// Columns g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_zdkc, kc (the
// stock compared), g_sccs, g_bz; lowest stock first. An empty warehouse code
// means all warehouses. The keyword is matched as "contains" against the
// goods code, name and short code.
SqlText StockAlarmSql(const QString& warehouse, const QString& keyword);

// Columns rq, djh, dnote, ghskh, rksl, cksl, ck_sn, ck_name, u_name, a_name,
// g_sn, xh; every line of the four kinds listed (two equal lines both), the
// period's end day included (also for dates stored with a time); lines whose
// handler has no staff row are left out. By kind.
SqlText AlarmDetailSql(const QString& goods, const QString& from, const QString& to, const QString& warehouse);

// The goods' minimum stock: a whole number from 0 to 99999.
Outcome<> SetMinimumStock(const QString& goods, const QString& value);

} // namespace inventory
