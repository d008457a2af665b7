/*
 * Builds the SQL and bound values behind the stock lists, the stock search, the period summary,
 * the movement history and the printed documents of the history, plus one cost correction that is
 * passed on to SetStockRowCost. The query builders return text and values and run nothing;
 * HistoryReportVariables is the one that opens a query itself. Placeholders are positional, so
 * throughout a builder must append its values in the order in which the "?" marks end up in the
 * finished text. For printing, a document number goes through HistoryDocumentView, which picks a
 * form by prefix, and the resulting view is then handed to HistoryReportVariables.
 */
#include "inventory/engine/kccx_rules.h"
#include "core/comm.h"
#include "core/lookups.h"
#include "core/period.h"
#include "core/query.h"

#include "core/search.h"
#include "core/stockbook.h"
#include "core/textutil.h"

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

// Used for the upper end of a period, while the lower end is bound as given. The queries compare
// with <=, so a bare date here would sort before the values of that same day that carry a time,
// and the last day's documents would drop out.
QString EndOfDay(const QString& date)
{
    return Period::endOfDay(date);
}

// The conditions the stock tab and the top-bar query share.
void AddStockConditions(const StockFilter& f, const QStringList& keywordColumns, QString& where, SqlParams& params)
{
    where = QStringLiteral(" where g.g_sn<>? and coalesce(g.gc_sn, '')<>''");
    // This value belongs to the first "?" of the clause, so it goes in before the optional ones.
    // Callers must have added the values of their source subquery already, because that text
    // stands in front of the where clause.
    params << kDiscountGoodsSn;
    // An empty class code means every class, although goods with no class at all are already shut
    // out by the gc_sn test above. The escape clause declares the backslash, so a pattern that
    // marks a literal % or _ with it matches that character itself.
    if (!f.classCode.isEmpty()) {
        where += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        params << LikeStartsWith(f.classCode);
    }
    // The condition is appended after "and" without a check, so KeywordCondition has to return a
    // usable expression for an empty keyword as well. Its columns come from the caller, because
    // the two stock lists search different sets.
    const SqlText k = KeywordCondition(keywordColumns, f.keyword);
    where += QStringLiteral(" and ") + k.sql;
    params += k.params;
    if (!f.showForbidden) where += QStringLiteral(" and coalesce(g.g_jy, 0)=0");
}

// The stock rows per goods: one warehouse's row, or the sums over all.
QString StockSource(const QString& warehouse, bool withCost, SqlParams& params)
{
    // The warehouse's rows are read as they are, without grouping. This counts on one row per
    // goods item and warehouse; two rows would make the item appear twice in the list.
    if (!warehouse.isEmpty()) {
        params << warehouse;
        // val is a constant 0 here and cbj a constant 0 in the summed form below. Both forms thus
        // offer the same columns, and the caller decides from the same empty-warehouse test which
        // of the two it may use.
        return withCost ? QStringLiteral("select g_sn, kc_sl as kcsl, kc_xssl as xssl, kc_cbj as cbj, 0 as val "
                                         "from kzm_kcsp where ck_sn=?")
                        : QStringLiteral("select g_sn, kc_sl as kcsl from kzm_kcsp where ck_sn=?");
    }
    // Multiplying before summing weights each cost by its quantity. With 10 pieces at 2.00 and 30
    // at 4.00, val is 140 and kcsl 40, which gives an average of 3.50 and not the plain mean of
    // 3.00.
    return withCost ? QStringLiteral("select g_sn, sum(kc_sl) as kcsl, sum(kc_xssl) as xssl, 0 as cbj, "
                                     "sum(kc_sl*kc_cbj) as val from kzm_kcsp group by g_sn")
                    : QStringLiteral("select g_sn, sum(kc_sl) as kcsl from kzm_kcsp group by g_sn");
}

} // namespace

// Stock list with cost and sales value. The inner join to the source means that goods without a
// stock row are absent even when zero stock is shown; hideZero merely removes rows whose quantity
// is 0, and negative stock stays visible.
SqlText StockQuerySql(const StockFilter& f)
{
    SqlParams params;
    // Called before AddStockConditions so that the warehouse value, if there is one, precedes the
    // values of the where clause, just as the subquery precedes that clause in the text.
    const QString source = StockSource(f.warehouse, true, params);
    // Over all warehouses the average is worked out from the sums, and a total of zero or less
    // falls back to the item's own g_jj, which also avoids dividing by zero. The added 0.0005 tips
    // the rounding upward: 123.46 over 100 pieces is 1.2346, becomes 1.2351 and rounds to 1.24
    // instead of 1.23. For one warehouse the stored cost is taken unrounded.
    const QString cost = f.warehouse.isEmpty()
                             ? QStringLiteral("case when s.kcsl>0 then round(s.val/s.kcsl+0.0005, 2) "
                                              "else coalesce(g.g_jj, 0) end")
                             : QStringLiteral("coalesce(s.cbj, 0)");
    QString where;
    AddStockConditions(f, {QStringLiteral("g.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name"),
                           QStringLiteral("g.gg_name")},
                       where, params);
    // The missing quantity is read as 0 here just as in the select list, so a row shown with 0 and
    // a row hidden by this test are decided by the same value.
    if (f.hideZero) where += QStringLiteral(" and coalesce(s.kcsl, 0)<>0");
    // The inner select is wrapped because cbjj and kcsl are aliases, which the same select list
    // cannot use again for the two amounts. The three texts go in through one arg call, so a
    // percent sign inside one of them is not taken for a further place marker.
    return {QStringLiteral("select t.*, t.cbjj*t.kcsl as kczje, coalesce(t.g_sj, 0)*t.kcsl as xszje from ("
                           "select g.*, coalesce(s.kcsl, 0) as kcsl, coalesce(s.xssl, 0) as xssl, %1 as cbjj "
                           "from kzm_goods g join (%2) s on s.g_sn=g.g_sn%3) t order by t.g_sn")
                .arg(cost, source, where),
            params};
}

// The lighter variant without cost, sales or amounts. It shares the source and the conditions with
// StockQuerySql, but its keyword does not search g.gg_name, so the same keyword can find fewer
// goods here.
SqlText StockQtySql(const StockFilter& f)
{
    SqlParams params;
    // As in StockQuerySql, the source has to add its value before the conditions add theirs.
    const QString source = StockSource(f.warehouse, false, params);
    QString where;
    AddStockConditions(f, {QStringLiteral("g.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name")}, where,
                       params);
    if (f.hideZero) where += QStringLiteral(" and coalesce(s.kcsl, 0)<>0");
    return {QStringLiteral("select g.*, coalesce(s.kcsl, 0) as kcsl from kzm_goods g join (%1) s on s.g_sn=g.g_sn%2 "
                           "order by g.g_sn")
                .arg(source, where),
            params};
}

// Serves as the list of permitted operators and is checked again by StockSearchSql, so an operator
// added here becomes usable in the search at once. It must hold plain SQL comparison operators,
// because the chosen entry is pasted into the statement.
QStringList StockConditionOperators()
{
    // The empty first entry stands for no quantity condition. An unset operator compares equal to
    // it and is therefore accepted.
    return {QString(), QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
}

// Search by supplier and quantity. Unlike the two stock lists it applies no class, keyword or g_jy
// condition, so goods with g_jy set are found here too.
Outcome<SqlText> StockSearchSql(const StockSearch& s)
{
    // This test has to come before any text is built, since the operator cannot be bound as a
    // value and is concatenated further down. Anything outside the fixed list ends here with a
    // refusal that quotes it.
    if (!StockConditionOperators().contains(s.op))
        return Outcome<SqlText>::Refused(QStringLiteral("无效的库存条件：") + s.op);
    SqlParams params;
    // One grouped form serves both cases: with a warehouse the filter goes between this text and
    // the group by, and the sums then cover that warehouse alone. The average therefore comes from
    // val in both cases and not from a stored cost.
    QString source = QStringLiteral("select g_sn, sum(kc_sl) as kcsl, sum(kc_xssl) as xssl, sum(kc_sl*kc_cbj) as val "
                                    "from kzm_kcsp");
    if (!s.warehouse.isEmpty()) {
        source += QStringLiteral(" where ck_sn=?");
        params << s.warehouse;
    }
    source += QStringLiteral(" group by g_sn");
    // From here on the values belong to the outer where clause. The warehouse value was added
    // before them because the source text is placed ahead of this clause.
    QString where = QStringLiteral(" where g.g_sn<>?");
    params << kDiscountGoodsSn;
    // Leaving the supplier empty does not lift the condition: goods that have no supplier are
    // still left out. A given supplier is matched as a prefix, so a shorter code also takes in the
    // longer ones that begin with it.
    if (s.supplier.isEmpty()) {
        where += QStringLiteral(" and coalesce(g.ghs_sn, '')<>''");
    } else {
        where += QStringLiteral(" and g.ghs_sn like ? escape '\\'");
        params << LikeStartsWith(s.supplier);
    }
    // The bare s.kcsl is compared, so a sum that is NULL fails whichever operator is chosen.
    // Without an operator, s.number is ignored and must not be bound, as there would be no "?" for
    // it.
    if (!s.op.isEmpty()) {
        // The operator is one of the fixed list above; the number is bound.
        where += QStringLiteral(" and s.kcsl ") + s.op + QStringLiteral(" ?");
        params << s.number;
    }
    // The division is done for any quantity other than 0, so negative stock gets an average too:
    // -10 over -2 is 5, rounded to 5.00. At quantity 0 the cost is 0, where StockQuerySql falls
    // back to the goods' own price.
    return SqlText{QStringLiteral("select t.*, t.cbjj*t.kcsl as kczje, coalesce(t.g_sj, 0)*t.kcsl as xszje from ("
                                  "select g.*, s.kcsl, s.xssl, case when s.kcsl<>0 then round(s.val/s.kcsl+0.0005, 2) "
                                  "else 0 end as cbjj from kzm_goods g join (%1) s on s.g_sn=g.g_sn%2) t "
                                  "order by t.g_sn")
                       .arg(source, where),
                   params};
}

// One row per goods item with the period's figures side by side. Each family is summed to one row
// per item before it is joined; joining the raw lines together would multiply them, so that 2
// purchase lines and 3 sales lines would count as 6. Left joins keep goods that had no movement in
// the period.
SqlText PeriodSummarySql(const QString& from, const QString& to, const QString& keyword)
{
    struct Family {
        // Names the joined subquery in the statement. The select list refers to it through string
        // literals passed to v, so a renamed alias must be changed there as well; a mismatch shows
        // up when the query runs, not when it is compiled.
        const char* alias;
        // The text must return g_sn and the sums as a1, a2 and so on, and hold two "?" with the
        // start of the period first. In "sc" and "ly" the quantities are multiplied by a flag that
        // the movement history knows as 1 or -1, so 10 booked with 1 and 3 with -1 come out as 7.
        const char* select; // the figures of the family per g_sn
    };
    // Each family's sums per goods item over the documents dated in the
    // period (the two "?" are the period's ends).
    static const Family families[] = {
        {"jh", "select l.g_sn, sum(l.jh_sl) as a1, sum(l.jh_zje) as a2 from kzm_jhd h join kzm_jhsp l on l.j_sn=h.j_sn "
               "where h.j_jhrq>=? and h.j_jhrq<=? group by l.g_sn"},
        {"th", "select l.g_sn, sum(l.th_sl) as a1, sum(l.th_zje) as a2 from kzm_thd h join kzm_thsp l "
               "on l.gl_djh=h.gl_djh where h.th_thrq>=? and h.th_thrq<=? group by l.g_sn"},
        {"xs", "select l.g_sn, sum(l.ls_sl) as a1, sum(l.ls_zje) as a2 from kzm_lsxsd h join kzm_lsxssp l "
               "on l.gl_djh=h.gl_djh where h.ls_xsrq>=? and h.ls_xsrq<=? group by l.g_sn"},
        {"xt", "select l.g_sn, sum(l.th_sl) as a1, sum(l.th_zje) as a2 from kzm_xsthd h join kzm_xsthsp l "
               "on l.gl_djh=h.gl_djh where h.th_xsrq>=? and h.th_xsrq<=? group by l.g_sn"},
        {"jg", "select l.g_sn, sum(l.jg_sl) as a1, sum(l.jg_bfsl) as a2, sum(l.jg_zcb) as a3 from kzm_scjgd h "
               "join kzm_scjgdlb l on l.gl_djh=h.gl_djh where h.jg_scrq>=? and h.jg_scrq<=? group by l.g_sn"},
        {"wf", "select g_sn, sum(wf_sl) as a1, sum(wf_shsl) as a2, sum(wf_yfje) as a3, sum(wf_sfje) as a4 "
               "from kzm_wfjgd where wf_fdrq>=? and wf_fdrq<=? group by g_sn"},
        {"sc", "select l.g_sn, sum(h.sc_flag*l.sc_sl) as a1, sum(h.sc_flag*l.sc_zje) as a2 from kzm_scrkd h "
               "join kzm_scrksp l on l.gl_djh=h.gl_djh where h.sc_rq>=? and h.sc_rq<=? group by l.g_sn"},
        {"ly", "select l.g_sn, sum(l.ly_flag*l.ly_sl) as a1, sum(l.ly_flag*l.ly_zje) as a2 from kzm_bmlyd h "
               "join kzm_bmlysp l on l.gl_djh=h.gl_djh where h.ly_rq>=? and h.ly_rq<=? group by l.g_sn"},
    };
    // A family without documents for an item joins as NULL. Turning that into 0 keeps the
    // differences below computable, since NULL minus a number would blank the whole net figure.
    auto v = [](const char* alias, const char* col) {
        return QStringLiteral("coalesce(%1.%2, 0)").arg(QLatin1String(alias), QLatin1String(col));
    };
    // The net columns subtract the returns family from its counterpart: 100 bought and 8 returned
    // give a zjhsl of 92. The order of the columns is free, but the aliases are the names under
    // which the result is read.
    QString sql = QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.g_kc, ") +
                  v("jh", "a1") + QStringLiteral(" as jhsl, ") + v("jh", "a2") + QStringLiteral(" as jhje, ") +
                  v("th", "a1") + QStringLiteral(" as thsl, ") + v("th", "a2") + QStringLiteral(" as thje, ") +
                  v("jh", "a1") + '-' + v("th", "a1") + QStringLiteral(" as zjhsl, ") + v("jh", "a2") + '-' +
                  v("th", "a2") + QStringLiteral(" as zjhje, ") + v("xs", "a1") + QStringLiteral(" as xssl, ") +
                  v("xs", "a2") + QStringLiteral(" as xsje, ") + v("xt", "a1") + QStringLiteral(" as xsthsl, ") +
                  v("xt", "a2") + QStringLiteral(" as xsthje, ") + v("xs", "a1") + '-' + v("xt", "a1") +
                  QStringLiteral(" as zxssl, ") + v("xs", "a2") + '-' + v("xt", "a2") + QStringLiteral(" as zxsje, ") +
                  v("jg", "a1") + QStringLiteral(" as jgsl, ") + v("jg", "a2") + QStringLiteral(" as bfsl, ") +
                  v("jg", "a3") + QStringLiteral(" as zcb, ") + v("wf", "a1") + QStringLiteral(" as wfsl, ") +
                  v("wf", "a2") + QStringLiteral(" as shsl, ") + v("wf", "a3") + QStringLiteral(" as yfje, ") +
                  v("wf", "a4") + QStringLiteral(" as sfje, ") + v("sc", "a1") + QStringLiteral(" as scrksl, ") +
                  v("sc", "a2") + QStringLiteral(" as scrkje, ") + v("ly", "a1") + QStringLiteral(" as bmlysl, ") +
                  v("ly", "a2") + QStringLiteral(" as bmlyje from kzm_goods g");
    SqlParams params;
    // Text and values are added in the same pass, so the joins and their two dates stay in step
    // whatever the order of the table. With eight families, 16 values precede those of the where
    // clause.
    for (const Family& f : families) {
        sql += QStringLiteral(" left join (%1) %2 on %2.g_sn=g.g_sn")
                   .arg(QLatin1String(f.select), QLatin1String(f.alias));
        params << from << EndOfDay(to);
    }
    const SqlText k = KeywordCondition({QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm"),
                                        QStringLiteral("g.gg_name")},
                                       keyword);
    // Goods with g_jy set are left out without an option to show them, unlike in the stock lists.
    sql += QStringLiteral(" where coalesce(g.g_jy, 0)=0 and g.g_sn<>? and ") + k.sql + QStringLiteral(" order by g.g_sn");
    // The goods number comes before the keyword values because its "?" stands before the keyword
    // condition in the line above.
    params << kDiscountGoodsSn;
    params += k.params;
    return {sql, params};
}

// The left join keeps goods whose class is missing; they come with an empty gc_name. No value is
// bound, as the one choice is whether a constant piece of text is included.
SqlText GoodsBrowserSql(bool withForbidden)
{
    return {QStringLiteral("select g.*, c.gc_name from kzm_goods g left join kzm_goodsclass c on c.gc_sn=g.gc_sn") +
                (withForbidden ? QString() : QStringLiteral(" where coalesce(g.g_jy, 0)=0")) +
                QStringLiteral(" order by g.g_sn"),
            {}};
}

// Batches of one goods item with the highest id first. The inner join means that nothing comes
// back once the goods row itself is gone.
SqlText BatchListSql(const QString& goods)
{
    return {QStringLiteral("select t.id, t.g_sn, g.g_name, t.t_jhrq, t.t_ph, t.t_sl, t.t_scrq, t.ck_sn from kzm_tkc t "
                           "join kzm_goods g on g.g_sn=t.g_sn where t.g_sn=? order by t.id desc"),
            {goods}};
}

namespace {

// One member of the history: its columns (rq … a_name), the goods column,
// the date column, the warehouse column and the tables.
struct Member {
    // Sort group of the member in the finished history. Two members may share a number, and their
    // rows are then mixed by date.
    int xh;
    // Twelve expressions in a fixed order: date, number, note, partner, quantity in, quantity out,
    // price, amount, warehouse number, warehouse name, user name, a_name. A union matches columns
    // by position, so every member must keep to it and fill gaps with '' or 0.
    const char* columns;
    // Selected as g_sn and compared with the wanted item. It points at the header where the
    // document itself names the item, and at l.pl_gsn where materials are consumed.
    const char* goods;
    const char* date;
    // Used solely when a warehouse is asked for. A member may give the literal '' here, which then
    // equals no chosen warehouse, so its rows vanish from a filtered history.
    const char* warehouse;
    // May end with a where clause of its own, but then has to finish in " and" exactly, since
    // MovementHistorySql recognises the case by that ending.
    const char* from;
};

// The sources of the history. The first entry also supplies the column names, so whatever stands
// first must split cleanly in NamedColumns. A transfer appears twice, as 5 leaving one warehouse
// and as 6 entering the other, so 4 pieces moved give 4 out and 4 in over all warehouses. Member
// 13 counts output less scrap: 50 made with 2 scrapped enter as 48. The joins are inner, so a
// document whose user row is missing does not appear.
const Member kMembers[] = {
    {1, "h.j_jhrq, h.j_sn, '进货入库', p.ghs_name, l.jh_sl, 0, l.jh_dj, l.jh_zje, h.ck_sn, c.ck_name, u.u_name, h.a_name",
     "l.g_sn", "h.j_jhrq", "h.ck_sn",
     "kzm_jhd h join kzm_jhsp l on l.j_sn=h.j_sn join kzm_ghsxx p on p.ghs_sn=h.ghs_sn "
     "join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn"},
    {2, "h.th_thrq, h.gl_djh, '退货出库', p.ghs_name, 0, l.th_sl, l.th_dj, l.th_zje, h.ck_sn, c.ck_name, u.u_name, "
        "h.a_name",
     "l.g_sn", "h.th_thrq", "h.ck_sn",
     "kzm_thd h join kzm_thsp l on l.gl_djh=h.gl_djh join kzm_ghsxx p on p.ghs_sn=h.ghs_sn "
     "join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn"},
    {3, "h.ls_xsrq, h.gl_djh, '销售出库', p.kh_name, 0, l.ls_sl, l.ls_dj, l.ls_zje, h.ck_sn, c.ck_name, u.u_name, "
        "h.a_name",
     "l.g_sn", "h.ls_xsrq", "h.ck_sn",
     "kzm_lsxsd h join kzm_lsxssp l on l.gl_djh=h.gl_djh join kzm_khxx p on p.kh_sn=h.kh_sn "
     "join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn"},
    {4, "h.th_xsrq, h.gl_djh, '退货入库', p.kh_name, l.th_sl, 0, l.th_dj, l.th_zje, h.ck_sn, c.ck_name, u.u_name, "
        "h.a_name",
     "l.g_sn", "h.th_xsrq", "h.ck_sn",
     "kzm_xsthd h join kzm_xsthsp l on l.gl_djh=h.gl_djh join kzm_khxx p on p.kh_sn=h.kh_sn "
     "join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn"},
    {5, "h.db_dbrq, h.gl_djh, '从(' || c.ck_name || ')调拨到(' || c2.ck_name || ')', '', 0, l.db_sl, 0, 0, h.ck_out, "
        "c.ck_name, u.u_name, h.a_name",
     "l.g_sn", "h.db_dbrq", "h.ck_out",
     "kzm_kcdbd h join kzm_dbsp l on l.gl_djh=h.gl_djh join kzm_ckxx c on c.ck_sn=h.ck_out "
     "join kzm_ckxx c2 on c2.ck_sn=h.ck_in join kzm_user u on u.u_sn=h.u_sn"},
    {6, "h.db_dbrq, h.gl_djh, '从(' || c2.ck_name || ')调拨到(' || c.ck_name || ')', '', l.db_sl, 0, 0, 0, h.ck_in, "
        "c.ck_name, u.u_name, h.a_name",
     "l.g_sn", "h.db_dbrq", "h.ck_in",
     "kzm_kcdbd h join kzm_dbsp l on l.gl_djh=h.gl_djh join kzm_ckxx c on c.ck_sn=h.ck_in "
     "join kzm_ckxx c2 on c2.ck_sn=h.ck_out join kzm_user u on u.u_sn=h.u_sn"},
    {7, "h.bs_bsrq, h.gl_djh, '报损:' || coalesce(h.bs_note, ''), '', 0, l.bs_sl, 0, 0, h.ck_sn, c.ck_name, u.u_name, "
        "h.a_name",
     "l.g_sn", "h.bs_bsrq", "h.ck_sn",
     "kzm_bsd h join kzm_bssp l on l.gl_djh=h.gl_djh join kzm_ckxx c on c.ck_sn=h.ck_sn "
     "join kzm_user u on u.u_sn=h.u_sn"},
    {8, "h.by_byrq, h.gl_djh, '报溢:' || coalesce(h.by_note, ''), '', l.by_sl, 0, 0, 0, h.ck_sn, c.ck_name, u.u_name, "
        "h.a_name",
     "l.g_sn", "h.by_byrq", "h.ck_sn",
     "kzm_byd h join kzm_bysp l on l.gl_djh=h.gl_djh join kzm_ckxx c on c.ck_sn=h.ck_sn "
     "join kzm_user u on u.u_sn=h.u_sn"},
    {9, "h.cf_cfrq, h.gl_djh, '拆分减少', '', 0, h.cf_sl, h.cf_cbj, h.cf_sl*h.cf_cbj, h.ck_sn, c.ck_name, u.u_name, "
        "h.a_name",
     "h.g_sn", "h.cf_cfrq", "h.ck_sn",
     "kzm_cfd h join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn"},
    {10, "h.cf_cfrq, h.gl_djh, '拆分增加', '', l.cf_sl, 0, l.cf_dj, l.cf_zje, h.ck_sn, c.ck_name, u.u_name, h.a_name",
     "l.g_sn", "h.cf_cfrq", "h.ck_sn",
     "kzm_cfd h join kzm_cfsp l on l.gl_djh=h.gl_djh join kzm_ckxx c on c.ck_sn=h.ck_sn "
     "join kzm_user u on u.u_sn=h.u_sn"},
    {11, "h.kb_kbrq, h.gl_djh, '捆绑增加', '', h.kb_sl, 0, h.kb_cbj, h.kb_sl*h.kb_cbj, h.ck_sn, c.ck_name, u.u_name, "
         "h.a_name",
     "h.g_sn", "h.kb_kbrq", "h.ck_sn",
     "kzm_kbd h join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn"},
    {12, "h.kb_kbrq, h.gl_djh, '捆绑减少', '', 0, l.kb_sl, l.kb_dj, l.kb_zje, h.ck_sn, c.ck_name, u.u_name, h.a_name",
     "l.g_sn", "h.kb_kbrq", "h.ck_sn",
     "kzm_kbd h join kzm_kbsp l on l.gl_djh=h.gl_djh join kzm_ckxx c on c.ck_sn=h.ck_sn "
     "join kzm_user u on u.u_sn=h.u_sn"},
    {13, "h.jg_scrq, h.gl_djh, '生产增加', d.de_name, l.jg_sl-coalesce(l.jg_bfsl, 0), 0, l.jg_cb, l.jg_zcb, h.ck_sn, "
         "c.ck_name, u.u_name, h.a_name",
     "l.g_sn", "h.jg_scrq", "h.ck_sn",
     "kzm_scjgd h join kzm_scjgdlb l on l.gl_djh=h.gl_djh join kzm_dept d on d.de_sn=h.de_sn "
     "join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn"},
    {14, "h.jg_scrq, h.gl_djh, '材料减少', d.de_name, 0, l.pl_zsl, l.pl_cb, l.pl_zcb, h.ck_sn, c.ck_name, u.u_name, "
         "h.a_name",
     "l.pl_gsn", "h.jg_scrq", "h.ck_sn",
     "kzm_scjgd h join kzm_scjgdpl l on l.gl_djh=h.gl_djh join kzm_dept d on d.de_sn=h.de_sn "
     "join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn"},
    {15, "h.wf_fdrq, h.gl_djh, '外发增加', p.ghs_name, h.wf_shsl, 0, h.wf_dj, h.wf_yfje, '', '', u.u_name, h.a_name",
     "h.g_sn", "h.wf_fdrq", "''",
     "kzm_wfjgd h join kzm_ghsxx p on p.ghs_sn=h.ghs_sn join kzm_user u on u.u_sn=h.u_sn"},
    {16, "h.wf_fdrq, h.gl_djh, '外发材料减少', p.ghs_name, 0, l.pl_zsl, l.pl_cb, l.pl_zcb, h.ck_sn, c.ck_name, "
         "u.u_name, h.a_name",
     "l.pl_gsn", "h.wf_fdrq", "h.ck_sn",
     "kzm_wfjgd h join kzm_wfjgdpl l on l.gl_djh=h.gl_djh join kzm_ghsxx p on p.ghs_sn=h.ghs_sn "
     "join kzm_ckxx c on c.ck_sn=l.ck_sn join kzm_user u on u.u_sn=h.u_sn"},
    {17, "h.wt_rq, h.gl_djh, '外发材料调整', p.ghs_name, 0, l.pl_zsl, l.pl_cb, l.pl_zcb, h.ck_sn, c.ck_name, "
         "u.u_name, h.a_name",
     "l.pl_gsn", "h.wt_rq", "h.ck_sn",
     "kzm_wftzd h join kzm_wftzdpl l on l.gl_djh=h.gl_djh join kzm_ghsxx p on p.ghs_sn=h.ghs_sn "
     "join kzm_ckxx c on c.ck_sn=l.ck_sn join kzm_user u on u.u_sn=h.u_sn"},
    {18, "h.sc_rq, h.gl_djh, case when h.sc_flag=1 then '生产入库' else '生产退库' end, d.de_name, "
         "case when h.sc_flag=1 then l.sc_sl else 0 end, case when h.sc_flag=1 then 0 else l.sc_sl end, l.sc_dj, "
         "l.sc_zje, h.ck_sn, c.ck_name, u.u_name, h.a_name",
     "l.g_sn", "h.sc_rq", "h.ck_sn",
     "kzm_scrkd h join kzm_scrksp l on l.gl_djh=h.gl_djh join kzm_dept d on d.de_sn=h.de_sn "
     "join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn where h.sc_flag in (1, -1) and"},
    {18, "h.ly_rq, h.gl_djh, case when l.ly_flag=1 then '部门领用出库' else '部门退回入库' end, d.de_name, "
         "case when l.ly_flag=1 then 0 else l.ly_sl end, case when l.ly_flag=1 then l.ly_sl else 0 end, l.ly_dj, "
         "l.ly_zje, h.ck_sn, c.ck_name, u.u_name, h.a_name",
     "l.g_sn", "h.ly_rq", "h.ck_sn",
     "kzm_bmlyd h join kzm_bmlysp l on l.gl_djh=h.gl_djh join kzm_dept d on d.de_sn=h.de_sn "
     "join kzm_ckxx c on c.ck_sn=h.ck_sn join kzm_user u on u.u_sn=h.u_sn where l.ly_flag in (1, -1) and"},
};

// The first member names the columns of the union: "a, b" becomes "a as rq, b as djh" …
QString NamedColumns(const QString& columns)
{
    // Listed in the order of Member::columns. The array is indexed without a check, so a first
    // member that splits into more than these twelve parts would read past its end.
    static const char* const names[] = {"rq", "djh", "dnote", "ghskh", "rksl", "cksl",
                                        "dj", "zje", "ck_sn", "ck_name", "u_name", "a_name"};
    QStringList out;
    QString current;
    // Parenthesis depth and quote state together tell a separating comma from one inside an
    // expression. In coalesce(h.bs_note, '') the comma sits at depth 1 and stays part of the
    // column.
    int depth = 0;
    bool quoted = false;
    auto flush = [&] {
        // The size of out before the append is the index of the column being finished, so the
        // first part becomes "h.j_jhrq as rq" and the second "h.j_sn as djh".
        out << current.trimmed() + QStringLiteral(" as ") + QLatin1String(names[out.size()]);
        current.clear();
    };
    for (const QChar c : columns) {
        // A doubled quote, as in the empty literal '', flips the state twice and leaves it as it
        // was. Parentheses inside quotes are not counted, so a text such as '从(' does not upset
        // the depth.
        if (c == QLatin1Char('\'')) quoted = !quoted;
        else if (!quoted && c == QLatin1Char('(')) ++depth;
        else if (!quoted && c == QLatin1Char(')')) --depth;
        // The comma itself is dropped here; join puts the separators back at the end.
        if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            flush();
            continue;
        }
        current += c;
    }
    // The last column has no comma after it and would be lost without this call.
    flush();
    return out.join(QStringLiteral(", "));
}

} // namespace

// Joins one select per member into a union for a single goods item. Without a warehouse each
// member binds three values, with one it binds four, so the 19 members give 57 or 76 values in the
// order of the parts.
SqlText MovementHistorySql(const QString& goods, const QString& from, const QString& to, const QString& warehouse)
{
    QStringList parts;
    SqlParams params;
    for (const Member& m : kMembers) {
        const QString tables = QString::fromUtf8(m.from);
        // Members that already filter on a flag bring their own where. For them the word is left
        // out below, and the goods condition follows directly on their closing "and".
        const bool hasWhere = tables.endsWith(QStringLiteral(" and"));
        // Naming the first part is enough, as a union takes its column names from there. The texts
        // with Chinese literals are decoded as UTF-8; the short column names are plain ASCII.
        const QString columns = parts.isEmpty() ? NamedColumns(QString::fromUtf8(m.columns)) : QString::fromUtf8(m.columns);
        // The goods and date columns each occur twice in the pattern, and a single arg call fills
        // every occurrence. The "?" marks come out as item, start, end, which is the order of the
        // values below.
        QString part = QStringLiteral("select %1, %2 as g_sn, %3 as xh from %4%5 %2=? and %6>=? and %6<=?")
                           .arg(columns, QLatin1String(m.goods), QString::number(m.xh), tables,
                                hasWhere ? QString() : QStringLiteral(" where"), QLatin1String(m.date));
        params << goods << from << EndOfDay(to);
        if (!warehouse.isEmpty()) {
            // Stands after the date conditions, so its value is added after the three of the
            // member and before those of the next member.
            part += QStringLiteral(" and %1=?").arg(QLatin1String(m.warehouse));
            params << warehouse;
        }
        parts << part;
    }
    // Sorting needs the outer select because it applies to the union as a whole. The rows are
    // grouped by xh first and by date within that, so a sale early in the period still comes after
    // a purchase late in it.
    return {QStringLiteral("select * from (") + parts.join(QStringLiteral(" union all ")) +
                QStringLiteral(") m order by xh, rq, djh"),
            params};
}

// One line per warehouse holding a stock row for the item, zero quantities included. Warehouses
// without a row are not listed.
SqlText WarehouseStockSql(const QString& goods)
{
    return {QStringLiteral("select g.g_sn, g.g_name, c.ck_name, k.kc_sl, g.dw_name, g.gg_name, g.color_name, k.ck_sn "
                           "from kzm_goods g join kzm_kcsp k on k.g_sn=g.g_sn join kzm_ckxx c on c.ck_sn=k.ck_sn "
                           "where g.g_sn=? order by k.ck_sn"),
            {goods}};
}

// Pairs a menu caption with the two-letter prefix of its document numbers. The prefixes also occur
// in kViews, which in addition knows KF and GF, so an entry added here needs a view there before
// its documents can be shown.
const QList<HistoryKind>& HistoryKinds()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The letter after each "&" is the keyboard shortcut and is used once in the
    // list.
    static const QList<HistoryKind> kinds = {
        {"进货入库单(&H)", "CJ"}, {"退货出库单(&I)", "CT"}, {"出货出库单(&L)", "XS"}, {"退货入库单(&M)", "XT"},
        {"库存调拨单(&N)", "DB"}, {"商品报损单(&O)", "BS"}, {"商品报溢单(&P)", "BY"}, {"商品拆分单(&Q)", "CF"},
        {"商品捆绑单(&R)", "KB"}, {"生产加工单(&S)", "JG"}, {"外发加工单(&T)", "WF"}, {"外发调整单(&U)", "WT"},
        {"生产入库单(&V)", "SC"}, {"生产退库单(&W)", "ST"}, {"部门领用单(&X)", "LY"}, {"部门退回单(&Y)", "LT"},
    };
    return kinds;
}

// Checks the input and then leaves the change to SetStockRowCost, whose outcome is returned
// unchanged. The warehouse is tested first, so with several mistakes the user is told about that
// one.
Outcome<int> CorrectWarehouseCost(const QString& warehouse, const QString& goods, const QString& priceText)
{
    if (warehouse.isEmpty())
        return Outcome<int>::Refused(QStringLiteral("请选择仓库后在进行均价的维护操作！"));
    // Blanks around the number are removed before parsing. Text that is not a number and negative
    // amounts get the same refusal, while 0 passes as a valid cost.
    const std::optional<Money> price = Money::parse(priceText.trimmed());
    if (!price || *price < Money()) return Outcome<int>::Refused(QStringLiteral("新均价必须是不小于0的数字！"));
    return SetStockRowCost(goods, warehouse, *price);
}

namespace {

// Replaces %1 in the line queries, so a query using it must join kzm_goods under the alias g.
const char* const kGoodsFields = "g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm";

struct ViewDef {
    // The first two characters of the document number, compared with regard to case.
    const char* prefix;
    const char* templateName;
    // May be empty for a form without lines, and may hold several "?", all of which receive the
    // same document number. A question mark must not occur in it for any other purpose, because
    // the marks are counted.
    const char* lines;  // "?" the number
    // Takes exactly one "?". The column aliases become the names of the form's variables, so
    // renaming one changes what the form can print.
    const char* header; // "?" the number
    const char* voucherTitle = nullptr; // a voucher: its title after the company's short name
};

// The partner sets of the forms: the supplier's or the customer's name,
// contact, phone and address.
#define SUPPLIER_SET "p.ghs_name as ghsName, p.ghs_lxr as ghsLxr, p.ghs_tele as ghsTele, p.ghs_address as ghsAddress"
// These are macros and not constants so that the compiler can join them with the neighbouring
// literals in the table. They rely on the alias p for the partner and h for the header, and are
// undefined again once the table is complete.
#define CUSTOMER_SET "p.kh_name as khName, p.kh_lxr as khLxr, p.kh_tele as khTele, p.kh_address as khAddress"
// The document's own warehouse and handler (header h), for the forms that print them.
#define HANDLER_AND_WAREHOUSE "left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn"

// One entry per prefix. SC and ST read the same tables and differ in the template, as do LY and
// LT, while BS and BY share one template and so rename their columns to common names and supply a
// title. KB reuses the cf aliases of CF in its header. The headers use left joins, so a document
// still prints when its partner or user row is gone. XS prints just the lines whose ls_dzl is
// above 0.
const ViewDef kViews[] = {
    {"XS", "spxs.fr3",
     "select l.*, %1, l.ls_dj*l.ls_dzl as sj from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn "
     "where l.gl_djh=? and l.ls_dzl>0 order by l.id",
     "select h.ls_note as Note, h.ls_yfje as yfje, h.ls_sfje as sfje, h.ls_xsrq as jhDate, c.ck_name as ckName, "
     "u.u_name as uName, " CUSTOMER_SET " from kzm_lsxsd h left join kzm_khxx p on p.kh_sn=h.kh_sn "
     "left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn where h.gl_djh=?"},
    {"XT", "xsth.fr3",
     "select l.*, %1 from kzm_xsthsp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
     // A return's amounts are stored negative; the form prints what is refunded.
     "select h.th_note as Note, -h.th_yfje as yfje, -h.th_sfje as sfje, h.th_xsrq as jhDate, c.ck_name as ckName, "
     "u.u_name as uName, " CUSTOMER_SET " from kzm_xsthd h left join kzm_khxx p on p.kh_sn=h.kh_sn "
     "left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn where h.gl_djh=?"},
    // A customer receipt: no lines; the amount received (kf_je, not the part of
    // it left as prepayment) in capitals and in the digit cells.
    {"KF", "khsk.fr3", "",
     "select h.kf_sn as djh, h.kf_fkrq as jhDate, h.kf_fkfs as fkfs, h.kf_note as pnote, h.a_name as aname, "
     "u.u_name as uname, h.kf_je as sfje, p.kh_name as khName, p.kh_tele as khTele, p.kh_address as khAddress "
     "from kzm_khfk h left join kzm_khxx p on p.kh_sn=h.kh_sn left join kzm_user u on u.u_sn=h.u_sn "
     "where h.kf_sn=? order by h.id",
     "收款单"},
    // A supplier payment: the same voucher, paid out.
    {"GF", "ghsfukuan.fr3", "",
     "select h.gf_sn as djh, h.gf_fkrq as jhDate, h.gf_fkfs as fkfs, h.gf_note as pnote, h.a_name as aname, "
     "u.u_name as uname, h.gf_je as sfje, p.ghs_name as ghsName, p.ghs_tele as ghsTele, p.ghs_address as ghsAddress "
     "from kzm_ghsfk h left join kzm_ghsxx p on p.ghs_sn=h.ghs_sn left join kzm_user u on u.u_sn=h.u_sn "
     "where h.gf_sn=? order by h.id",
     "付款单"},
    {"CJ", "cgjh.fr3",
     "select l.*, %1 from kzm_jhsp l join kzm_goods g on g.g_sn=l.g_sn where l.j_sn=? order by l.id",
     "select h.j_note as Note, h.j_yfje as yfje, h.j_sfje as sfje, h.j_jhrq as jhDate, c.ck_name as ckName, "
     "u.u_name as uName, " SUPPLIER_SET " from kzm_jhd h left join kzm_ghsxx p on p.ghs_sn=h.ghs_sn "
     "left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn where h.j_sn=?"},
    {"CT", "cgth.fr3",
     "select l.*, %1 from kzm_thsp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
     // Stored negative like a customer return's; the form prints what the
     // supplier refunds under 应退/实退.
     "select h.th_note as Note, -h.th_yfje as yfje, -h.th_sfje as sfje, h.th_thrq as jhDate, c.ck_name as ckName, "
     "u.u_name as uName, " SUPPLIER_SET " from kzm_thd h left join kzm_ghsxx p on p.ghs_sn=h.ghs_sn "
     "left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn where h.gl_djh=?"},
    {"DB", "kcdbd.fr3",
     "select l.*, %1, g.g_sj, l.db_sl*g.g_sj as zje from kzm_dbsp l left join kzm_goods g on g.g_sn=l.g_sn "
     "where l.gl_djh=? order by l.id",
     "select (select sum(l.db_sl*g.g_sj) from kzm_dbsp l join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=h.gl_djh) "
     "as yfje, h.db_dbrq as jhDate, u.u_name as uName, a.ck_name as ckOut, b.ck_name as ckIn from kzm_kcdbd h "
     "left join kzm_ckxx a on a.ck_sn=h.ck_out left join kzm_ckxx b on b.ck_sn=h.ck_in "
     "left join kzm_user u on u.u_sn=h.u_sn where h.gl_djh=?"},
    {"BS", "bsby.fr3",
     "select l.*, l.bs_sl as sl, l.bs_dj as dj, l.bs_zje as zje, l.bs_note as dnote, %1 from kzm_bssp l "
     "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
     "select '商品报损单' as title, h.bs_bsrq as jhDate, h.a_name as aName, c.ck_name as ckName, u.u_name as uName, "
     "h.bs_note as dNote from kzm_bsd h left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn "
     "where h.gl_djh=?"},
    {"BY", "bsby.fr3",
     "select l.*, l.by_sl as sl, l.by_dj as dj, l.by_zje as zje, l.by_note as dnote, %1 from kzm_bysp l "
     "left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
     "select '商品报溢单' as title, h.by_byrq as jhDate, h.a_name as aName, c.ck_name as ckName, u.u_name as uName, "
     "h.by_note as dNote from kzm_byd h left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_user u on u.u_sn=h.u_sn "
     "where h.gl_djh=?"},
    {"CF", "cfd.fr3",
     "select l.*, %1, c.ck_name from kzm_cfsp l left join kzm_goods g on g.g_sn=l.g_sn "
     "left join kzm_ckxx c on c.ck_sn=l.ck_sn where l.gl_djh=? order by l.id",
     "select h.cf_cfrq as jhDate, h.a_name as aName, c.ck_name as ckName, u.u_name as uName, g.g_name as gName, "
     "h.g_sn as gSn, g.dw_name as dwName, g.gg_name as ggName, g.color_name as colorName, h.cf_cbj as cfCbj, "
     "h.cf_sl as cfSl, h.cf_sl*h.cf_cbj as cfZje, h.cf_note as cfNote from kzm_cfd h "
     "left join kzm_goods g on g.g_sn=h.g_sn left join kzm_ckxx c on c.ck_sn=h.ck_sn "
     "left join kzm_user u on u.u_sn=h.u_sn where h.gl_djh=?"},
    {"KB", "kbd.fr3",
     "select l.*, %1, c.ck_name from kzm_kbsp l left join kzm_goods g on g.g_sn=l.g_sn "
     "left join kzm_ckxx c on c.ck_sn=l.ck_sn where l.gl_djh=? order by l.id",
     "select h.kb_kbrq as jhDate, h.a_name as aName, c.ck_name as ckName, u.u_name as uName, g.g_name as gName, "
     "h.g_sn as gSn, g.dw_name as dwName, g.gg_name as ggName, g.color_name as colorName, h.kb_cbj as cfCbj, "
     "h.kb_sl as cfSl, h.kb_sl*h.kb_cbj as cfZje, h.kb_note as cfNote from kzm_kbd h "
     "left join kzm_goods g on g.g_sn=h.g_sn left join kzm_ckxx c on c.ck_sn=h.ck_sn "
     "left join kzm_user u on u.u_sn=h.u_sn where h.gl_djh=?"},
    // Each product line with its materials (gname, dwname, ggnme: the material's name, unit and specification).
    {"JG", "cpjgd.fr3",
     "select b.gl_djh, b.g_sn, g.g_name, g.dw_name, g.gg_name, b.jg_sl, b.jg_bfsl, b.jg_cb, b.jg_zcb, m.pl_gsn, "
     "mg.g_name as gname, mg.dw_name as dwname, mg.gg_name as ggnme, m.pl_sl, m.pl_dj, m.pl_zsl, m.pl_cb, m.pl_zcb, "
     "m.pl_note from kzm_scjgdlb b left join kzm_goods g on g.g_sn=b.g_sn left join kzm_scjgdpl m on m.gl_djh=b.gl_djh "
     "and m.g_sn=b.g_sn left join kzm_goods mg on mg.g_sn=m.pl_gsn where b.gl_djh=? order by b.id, m.id",
     "select h.jg_scrq as jhDate, c.ck_name as ckName, u.u_name as uName, d.de_name as deName, h.a_name as aName, "
     "(select sum(jg_sl) from kzm_scjgdlb where gl_djh=h.gl_djh) as zsl, "
     "(select sum(jg_zcb) from kzm_scjgdlb where gl_djh=h.gl_djh) as zcb, "
     "(select sum(jg_bfsl) from kzm_scjgdlb where gl_djh=h.gl_djh) as bfsl from kzm_scjgd h "
     "left join kzm_dept d on d.de_sn=h.de_sn " HANDLER_AND_WAREHOUSE " where h.gl_djh=?"},
    // The order's materials, then the adjustments made to it (djlx the kind of line).
    {"WF", "wfjgd.fr3",
     "select * from (select '原始配料' as djlx, 1 as dsort, l.id, l.gl_djh, l.pl_gsn, l.pl_sl, l.pl_dj, l.pl_cb, l.pl_zsl, "
     "l.pl_zcb, l.pl_note, l.ck_sn, l.a_name, %1 from kzm_wfjgdpl l left join kzm_goods g on g.g_sn=l.pl_gsn "
     "where l.gl_djh=? union all select '调整配料', 2, t.id, t.gl_djh, t.pl_gsn, t.pl_sl, t.pl_dj, t.pl_cb, t.pl_zsl, "
     "t.pl_zcb, t.pl_note, t.ck_sn, t.a_name, %1 from kzm_wftzdpl t left join kzm_goods g on g.g_sn=t.pl_gsn "
     "where t.gl_djh2=?) m order by dsort, id",
     "select h.gl_djh as gldjh, h.wf_fdrq as jhDate, u.u_name as uName, h.g_sn, g.g_name, g.gg_name, g.dw_name, "
     "p.gj_name, d.de_name, h.wf_wcrq, h.wf_sl, h.wf_dj, h.wf_yfje as wf_zje, h.wf_note as Note, " SUPPLIER_SET
     " from kzm_wfjgd h left join kzm_goods g on g.g_sn=h.g_sn left join kzm_dept d on d.de_sn=h.de_sn "
     "left join kzm_ghsxx p on p.ghs_sn=h.ghs_sn left join kzm_user u on u.u_sn=h.u_sn where h.gl_djh=?"},
    {"WT", "wftzd.fr3",
     "select l.*, %1 from kzm_wftzdpl l left join kzm_goods g on g.g_sn=l.pl_gsn where l.gl_djh=? order by l.id",
     "select h.gl_djh as gldjh, h.wt_rq as jhDate, c.ck_name as ckName, u.u_name as uName, h.wt_note as Note, "
     SUPPLIER_SET " from kzm_wftzd h left join kzm_ghsxx p on p.ghs_sn=h.ghs_sn " HANDLER_AND_WAREHOUSE
     " where h.gl_djh=?"},
    {"SC", "scrkd.fr3",
     "select l.*, %1 from kzm_scrksp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
     "select h.sc_rq as jhDate, c.ck_name as ckName, u.u_name as uName, d.de_name as deName, h.sc_note as Note "
     "from kzm_scrkd h left join kzm_dept d on d.de_sn=h.de_sn " HANDLER_AND_WAREHOUSE " where h.gl_djh=?"},
    {"ST", "sctkd.fr3",
     "select l.*, %1 from kzm_scrksp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
     "select h.sc_rq as jhDate, c.ck_name as ckName, u.u_name as uName, d.de_name as deName, h.sc_note as Note "
     "from kzm_scrkd h left join kzm_dept d on d.de_sn=h.de_sn " HANDLER_AND_WAREHOUSE " where h.gl_djh=?"},
    {"LY", "bmlyd.fr3",
     "select l.*, %1 from kzm_bmlysp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
     "select h.ly_rq as jhDate, c.ck_name as ckName, u.u_name as uName, d.de_name as deName, h.ly_note as Note "
     "from kzm_bmlyd h left join kzm_dept d on d.de_sn=h.de_sn " HANDLER_AND_WAREHOUSE " where h.gl_djh=?"},
    {"LT", "bmthd.fr3",
     "select l.*, %1 from kzm_bmlysp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
     "select h.ly_rq as jhDate, c.ck_name as ckName, u.u_name as uName, d.de_name as deName, h.ly_note as Note "
     "from kzm_bmlyd h left join kzm_dept d on d.de_sn=h.de_sn " HANDLER_AND_WAREHOUSE " where h.gl_djh=?"},
};

#undef SUPPLIER_SET
#undef CUSTOMER_SET
#undef HANDLER_AND_WAREHOUSE

} // namespace

// Turns a document number into the form and the two queries that fill it. Nothing is looked up
// here, so a number with a known prefix gets a view even if no such document exists; an unknown
// prefix, or a number shorter than two characters, gives no view.
std::optional<DocumentView> HistoryDocumentView(const QString& docNo)
{
    const QString prefix = docNo.left(2);
    for (const ViewDef& v : kViews) {
        if (prefix != QLatin1String(v.prefix)) continue;
        QString lines = QString::fromUtf8(v.lines);
        // Every occurrence is replaced, which the WF entry needs: its union has the marker in both
        // halves.
        lines.replace(QLatin1String("%1"), QLatin1String(kGoodsFields));
        const QString header = QString::fromUtf8(v.header);
        // The number is bound once for each "?" in the lines: twice for WF, which reads the order
        // and its adjustments, once for CJ, and not at all for the vouchers, whose line text is
        // empty. A voucher is recognised by having a title.
        return DocumentView{QString::fromLatin1(v.templateName),
                            {lines, SqlParams(lines.count(QLatin1Char('?')), SqlValue(docNo))},
                            {header, {docNo}},
                            v.voucherTitle != nullptr,
                            v.voucherTitle ? QString::fromUtf8(v.voucherTitle) : QString()};
    }
    return std::nullopt;
}

// Collects the text variables of a form. The arguments taken from the history row serve as
// defaults, the header query overrides them, and the voucher additions come last because they need
// the header's amount.
QHash<QString, QString> HistoryReportVariables(const DocumentView& view, const QString& docNo, const QString& warehouse,
                                               const QString& date, const QString& handler)
{
    // The keys use the spelling of the header aliases so that a header column can replace its
    // default. If the document is not found, these values are what remains for the form.
    QHash<QString, QString> vars = {
        {QStringLiteral("comName"), CompanyName},  {QStringLiteral("comTele"), CompanyPhone},
        {QStringLiteral("comAddress"), CompanyAddress}, {QStringLiteral("ckName"), warehouse},
        {QStringLiteral("jhDate"), date},          {QStringLiteral("uName"), handler},
        {QStringLiteral("gldjh"), docNo},
    };
    Query header(QStringLiteral("Q_KccxMxHeader"));
    header.setSql(view.header.sql, view.header.params);
    header.open();
    // Reads the first row alone and skips the loop when there is none, so the column values are
    // not fetched from an empty result.
    for (int c = 0; !header.isEmpty() && c < header.fieldCount(); ++c) {
        const QString name = header.fieldName(c);
        // The header's value stands over the row's of the same name, however
        // the engine cased the column's name.
        vars.removeIf([&name](const auto& v) { return v.key().compare(name, Qt::CaseInsensitive) == 0; });
        // The two amounts are not passed on as figures under their own names but in capitals as yf
        // and sf. The comparison ignores case for the same reason as the removal above.
        if (name.compare(QLatin1String("yfje"), Qt::CaseInsensitive) == 0)
            vars.insert(QStringLiteral("yf"), AmountInCapitalsOnForm(Money::fromVariant(header.value(0, c))));
        else if (name.compare(QLatin1String("sfje"), Qt::CaseInsensitive) == 0)
            vars.insert(QStringLiteral("sf"), AmountInCapitalsOnForm(Money::fromVariant(header.value(0, c))));
        else
            vars.insert(name, header.text(0, c));
    }
    if (view.voucher) {
        // Neither voucher header selects a warehouse, so the default under this exact spelling is
        // still the one to remove.
        vars.remove(QStringLiteral("ckName")); // a receipt has no warehouse
        vars.insert(QStringLiteral("bTitle"), CompanyShortName + view.voucherTitle);
        // Looked up again because the loop kept the amount solely as words, while the digit cells
        // need the number.
        const int c = header.fieldIndex(QStringLiteral("sfje"));
        // Without a row or without the column, the cells are made from a default Money, so the
        // form's cells are still filled in and not left undefined.
        const VoucherDigits digits =
            VoucherDigitCells(header.isEmpty() || c < 0 ? Money() : Money::fromVariant(header.value(0, c)));
        // Names and cells are paired by index, so the list of names must be at least as long as
        // the cells.
        for (size_t i = 0; i < digits.cells.size(); ++i) vars.insert(VoucherDigits::Names()[i], digits.cells[i]);
    }
    return vars;
}

} // namespace inventory
