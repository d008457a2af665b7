/*
 * Formats months and builds the query for the monthly stock cost, with a warehouse's rows read as
 * they stand and the rows of all warehouses added up by month.
 */
#include "inventory/engine/kccb_rules.h"

#include "inventory/engine/namespace.h"

namespace inventory {

QString MonthText(int year, int month)
{
    // The padding makes text order equal month order: "2024-09" sorts before "2024-10", but
    // "2024-9" would sort after it and fall out of the range in StockCostSql.
    return QStringLiteral("%1-%2").arg(year).arg(month, 2, 10, QLatin1Char('0'));
}

SqlText StockCostSql(const QString& fromMonth, const QString& toMonth, const QString& warehouse)
{
    if (!warehouse.isEmpty())
        return {QStringLiteral("select j.js_rq, c.ck_name as ckname, j.js_sl as sl, round(j.js_zje, 2) as zje, "
                               "j.js_cgsl as cgsl, round(j.js_cgje, 2) as cgje, j.js_xssl as xssl, "
                               "round(j.js_xsje, 2) as xsje, round(j.js_xslr, 2) as xslr, j.js_xscb as xscb "
                               "from kzm_kcjs j left join kzm_ckxx c on c.ck_sn=j.ck_sn "
                               "where j.ck_sn=? and j.js_rq>=? and j.js_rq<=? order by j.js_rq desc"),
                {warehouse, fromMonth, toMonth}};
    // Rounding comes after adding: 0.004 and 0.004 give 0.01, where rounding each row first would
    // give 0.
    return {QStringLiteral("select js_rq, '所有仓库' as ckname, sum(js_sl) as sl, round(sum(js_zje), 2) as zje, "
                           "sum(js_cgsl) as cgsl, round(sum(js_cgje), 2) as cgje, sum(js_xssl) as xssl, "
                           "round(sum(js_xsje), 2) as xsje, round(sum(js_xslr), 2) as xslr, sum(js_xscb) as xscb "
                           "from kzm_kcjs where js_rq>=? and js_rq<=? group by js_rq order by js_rq desc"),
            {fromMonth, toMonth}};
}

} // namespace inventory
