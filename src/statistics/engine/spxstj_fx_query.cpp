/*
 * Sets one goods item's sales against those of all goods and of its class, and builds the
 * statements for its net quantity per day or month. The comparison reads sale and return documents
 * through kNetLines, lets the database compute sums and ratios, and copies the result into a grid.
 * The two chart functions read the movement journal instead and only return a statement for the
 * caller to run. Item order is the shared contract: captions, SQL aliases and grid rows must all
 * follow it.
 */
#include "statistics/engine/spxstj_fx_query.h"

#include "core/query.h"
#include "core/search.h"
#include "statistics/engine/statsql.h"

#include "statistics/engine/namespace.h"

namespace statistics {

namespace {

// The net sold lines: posted sales positive, customer returns negative, with
// the document's date and the goods' class.
const QString kNetLines = QStringLiteral(
    "(select s.g_sn, s.ls_sl as sl, s.ls_zje as je, d.ls_xsrq as rq from kzm_lsxssp s "
    "join kzm_lsxsd d on d.gl_djh=s.gl_djh "
    "union all select t.g_sn, -t.th_sl, -t.th_zje, h.th_xsrq from kzm_xsthsp t "
    "join kzm_xsthd h on h.gl_djh=t.gl_djh)");

} // namespace

QString AnalysisItemCaption(int item)
{
    static const char* captions[] = {"全部数量", "全部金额", "本类数量", "本类金额", "销售数量", "销售金额(元)",
                                     "销售量占全部商品的百分比(%)", "销售额占全部商品的百分比(%)",
                                     "销售量占本类商品的百分比(%)", "销售额占本类商品的百分比(%)", "销售毛利(元)",
                                     "销售毛利率(%)", "销售成本(元)"};
    // Items count from 1 and the array from 0, so item 7 reads captions[6]; a number outside 1 to
    // 13 gives an empty string instead of reading past the array.
    return item >= 1 && item <= SingleGoodsAnalysis::kItems ? QString::fromUtf8(captions[item - 1]) : QString();
}

SingleGoodsAnalysis AnalyseSingleGoods(const QString& goods, const QDate& today)
{
    const QString cls = QueryScalar(QStringLiteral("select gc_sn from kzm_goods where g_sn=?"), {goods});
    // One row per column: the six sums, the cost price, then the items that follow from them.
    const QString base = QStringLiteral(
        "select %1 as col, coalesce(sum(x.sl), 0) as q1, coalesce(sum(x.je), 0) as a1, "
        "coalesce(sum(case when g.gc_sn like ? escape '\\' then x.sl else 0 end), 0) as q3, "
        "coalesce(sum(case when g.gc_sn like ? escape '\\' then x.je else 0 end), 0) as a3, "
        "coalesce(sum(case when x.g_sn=? then x.sl else 0 end), 0) as q5, "
        "coalesce(sum(case when x.g_sn=? then x.je else 0 end), 0) as a5 "
        "from %2 x left join kzm_goods g on g.g_sn=x.g_sn where x.rq like ? escape '\\'");
    const QString classPattern = LikeStartsWith(cls);
    // The cost's parameter stands before the three parts in the statement.
    SqlParams params{goods};
    QStringList parts;
    const QString prefixes[] = {today.toString(QStringLiteral("yyyy")), today.toString(QStringLiteral("yyyy-MM")),
                                today.toString(QStringLiteral("yyyy-MM-dd"))};
    for (int c = 0; c < 3; ++c) {
        // A sum without group by returns one row even when no line matches, so a day without sales
        // still yields its column, filled with zeros. Lines whose goods left the master count in
        // q1 and a1, but their null class adds 0 to q3 and a3.
        parts << base.arg(c).arg(kNetLines);
        // Follows the question marks of base from left to right: class for q3 and a3, goods for q5
        // and a5, then the date prefix.
        params << classPattern << classPattern << goods << goods << LikeStartsWith(prefixes[c]);
    }
    const QString cost = QStringLiteral("coalesce((select kc_cbj from kzm_kcsp where g_sn=? order by id limit 1), 0)");
    // Percent sets its first argument directly before *100.0, hence the brackets round the profit.
    // With q1=80, q5=20, a5=200 and cost=8: r7 = 20*100/80 = 25, c13 = 160, g11 = 200-160 = 40 and
    // r12 = 40*100/200 = 20.
    const QString sql =
        QStringLiteral("select b.col, b.q1, b.a1, b.q3, b.a3, b.q5, b.a5, ") + Percent(QStringLiteral("b.q5"), QStringLiteral("b.q1")) +
        QStringLiteral(" as r7, ") + Percent(QStringLiteral("b.a5"), QStringLiteral("b.a1")) + QStringLiteral(" as r8, ") +
        Percent(QStringLiteral("b.q5"), QStringLiteral("b.q3")) + QStringLiteral(" as r9, ") +
        Percent(QStringLiteral("b.a5"), QStringLiteral("b.a3")) + QStringLiteral(" as r10, ") +
        QStringLiteral("round(b.a5-b.q5*b.cost, 4) as g11, ") +
        Percent(QStringLiteral("(b.a5-b.q5*b.cost)"), QStringLiteral("b.a5")) +
        QStringLiteral(" as r12, round(b.q5*b.cost, 4) as c13 from (select s.*, ") + cost +
        QStringLiteral(" as cost from (") + parts.join(QStringLiteral(" union all ")) +
        QStringLiteral(") s) b order by b.col");
    Query q(QStringLiteral("SingleGoodsAnalysis"));
    q.setSql(sql, params);
    q.open();
    SingleGoodsAnalysis a;
    static const char* fields[] = {"q1", "a1", "q3", "a3", "q5", "a5", "r7", "r8", "r9", "r10", "g11", "r12", "c13"};
    for (q.first(); !q.eof(); q.next()) {
        const int c = int(q.integer(QStringLiteral("col")));
        if (c < 0 || c > 2) continue;
        for (int i = 0; i < SingleGoodsAnalysis::kItems; ++i)
            a.figures[i][c] = q.money(QString::fromUtf8(fields[i]));
    }
    return a;
}

SqlText SingleGoodsDailySql(const QString& goods, const Period& period)
{
    // Cutting off the time before grouping puts all sales of a day in one row; a day without rows
    // is absent, not 0. The journal's quantities are summed as stored, without the negation
    // kNetLines needs.
    return {QStringLiteral("select substr(gl_kdrq, 1, 10) as gl_kdrq, sum(gl_sl) as sl from kzm_goodslist "
                           "where gl_flag in ('xs', 'xt') and g_sn=? and gl_kdrq>=? and gl_kdrq<=? "
                           "group by substr(gl_kdrq, 1, 10) order by 1"),
            {goods, period.from, period.endText()}};
}

SqlText SingleGoodsMonthlySql(const QString& goods, const QString& fromMonth, const QString& toMonth)
{
    // Zero-padded year-first months sort as text in calendar order, so plain comparison selects
    // the range; a first month later than the last selects nothing.
    return {QStringLiteral("select substr(gl_kdrq, 1, 7) as kdrq, sum(gl_sl) as sl from kzm_goodslist "
                           "where gl_flag in ('xs', 'xt') and g_sn=? and substr(gl_kdrq, 1, 7)>=? "
                           "and substr(gl_kdrq, 1, 7)<=? group by substr(gl_kdrq, 1, 7) order by 1"),
            {goods, fromMonth, toMonth}};
}

} // namespace statistics
