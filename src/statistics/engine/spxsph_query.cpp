/*
 * Builds the sales ranking statements over the movement journal. The goods and class rankings
 * share GoodsRanking, which totals the journal first and joins the goods afterwards; the customer
 * rankings group journal rows directly, and the slow movers weigh sales against purchases in one
 * inner select. The helpers add a condition and its value in one step because parameters are
 * positional. Where an inner select is built apart from the outer conditions, its values have to
 * come first in the joined list.
 */
#include "statistics/engine/spxsph_query.h"

#include "core/lookups.h"
#include "core/search.h"
#include "statistics/engine/statsql.h"

#include "statistics/engine/namespace.h"

namespace statistics {

namespace {

// The trailing comma and space let another column follow directly; GoodsRanking cuts them off
// where none does.
const QString kSoldSums = QStringLiteral("sum(gl.gl_sl) as xssl, sum(gl.gl_zje) as xsje, sum(gl.gl_lr) as xslr, ");

// Sale and customer-return rows of the period.
SqlText SalesRows(const RankingFilter& f)
{
    return {QStringLiteral(" where gl.gl_flag in ('xs', 'xt') and gl.gl_kdrq>=? and gl.gl_kdrq<=?"),
            {f.period.from, f.period.endText()}};
}

void AddWarehouse(SqlText& t, const RankingFilter& f)
{
    // An empty code adds neither condition nor value, so marks and values stay equal in number.
    if (f.warehouseCode.isEmpty()) return;
    t.sql += QStringLiteral(" and gl.ck_sn=?");
    t.params << f.warehouseCode;
}

// Goods in use: not forbidden, not the discount item.
void AddGoodsInUse(SqlText& t)
{
    // A null g_jy counts as 0, that is as in use. The condition reads g, so it belongs in a where
    // clause that sees the goods table, not in the inner select over the journal.
    t.sql += QStringLiteral(" and coalesce(g.g_jy, 0)=0 and g.g_sn<>?");
    t.params << kDiscountGoodsSn;
}

// The goods' code, short code or name containing the keyword, or the
// specification equal to it (the journal row's own columns).
void AddGoodsKeywordOrSpec(SqlText& t, const QString& keyword)
{
    const QString k = SearchKeyword(keyword);
    // Tested after SearchKeyword, so a keyword that it reduces to nothing adds no condition.
    if (k.isEmpty()) return;
    const SqlText c = KeywordCondition({QStringLiteral("gl.g_sn"), QStringLiteral("gl.g_jm"), QStringLiteral("gl.g_name")}, k);
    // The brackets hold the "or" together. Without them a row with a matching specification would
    // come in whatever its date or flag, because "and" binds more tightly.
    t.sql += QStringLiteral(" and (") + c.sql + QStringLiteral(" or search_text(gl.gg_name)=?)");
    t.params += c.params;
    t.params << k;
}

// The journal is summed per goods first and then joined to the goods: joined
// row by row, the planner may walk the goods in code order for the grouping
// and read the period's journal rows once per goods item.
SqlText GoodsRanking(const RankingFilter& f, bool byClass)
{
    // Period and warehouse limit the journal rows inside the inner select, the goods conditions
    // the outer one. The two are built as separate texts with separate values until the end.
    SqlText sold = SalesRows(f);
    AddWarehouse(sold, f);
    // Always true; it gives the later conditions, which all start with "and", something to attach
    // to.
    SqlText t{QStringLiteral(" where 1=1"), {}};
    AddGoodsInUse(t);
    AddKeywordCondition(t, {QStringLiteral("g.g_sn"), QStringLiteral("g.g_jm"), QStringLiteral("g.g_name"),
                            QStringLiteral("g.gg_name")}, f.keyword);
    QString from = QStringLiteral(" from (select gl.g_sn, ") + kSoldSums.chopped(2) +
                   QStringLiteral(" from kzm_goodslist gl") + sold.sql +
                   QStringLiteral(" group by gl.g_sn) s join kzm_goods g on g.g_sn=s.g_sn");
    QString cls;
    if (byClass) {
        from += QStringLiteral(" join kzm_goodsclass c on c.gc_sn=g.gc_sn");
        cls = QStringLiteral("max(c.gc_name) as gc_name, ");
        // Goods with a null or empty class code do not appear in the class ranking, even when no
        // class is chosen.
        t.sql += QStringLiteral(" and coalesce(g.gc_sn, '')<>''");
        if (!f.classCode.isEmpty()) {
            t.sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
            t.params << LikeStartsWith(f.classCode);
        }
    }
    t.sql = QStringLiteral("select g.g_sn, max(g.g_name) as g_name, ") + cls +
            QStringLiteral("max(g.g_kc) as g_kc, sum(s.xssl) as xssl, sum(s.xsje) as xsje, sum(s.xslr) as xslr, ") +
            Percent(QStringLiteral("sum(s.xslr)"), QStringLiteral("sum(s.xsje)")) + QStringLiteral(" as lrl") + from +
            t.sql + QStringLiteral(" group by g.g_sn order by xssl desc, g.g_sn");
    // The inner select stands earlier in the text, so its values lead: start, end, warehouse if
    // set, then the discount item, the keyword and the class.
    t.params = sold.params + t.params;
    return t;
}

} // namespace

Period RankingPeriod(const QDate& from, const QDate& to)
{
    // The end day counts as a whole day here, while the purchase statistics compare with the bare
    // day.
    return Period::of(from, to, PeriodEndRule::WholeDay);
}

SqlText GoodsRankingSql(const RankingFilter& f)
{
    return GoodsRanking(f, false);
}

SqlText ClassRankingSql(const RankingFilter& f)
{
    return GoodsRanking(f, true);
}

SqlText GoodsCustomersSql(const RankingFilter& f, CustomerGrouping by)
{
    SqlText t = SalesRows(f);
    // An exact match on code, name or specification, with one value bound three times for the
    // three marks. An empty keyword does not lift this condition, as it does in the other
    // rankings.
    t.sql += QStringLiteral(" and (gl.g_sn=? or gl.g_name=? or gl.gg_name=?)");
    const QString k = f.keyword.trimmed();
    t.params << k << k << k;
    // Uses the name stored in the journal row, so it needs no customer table and keeps rows whose
    // customer record is gone.
    if (by == CustomerGrouping::Name) {
        t.sql = QStringLiteral("select gl.ghs_name as khname, ") + kSoldSums +
                Percent(QStringLiteral("sum(gl.gl_lr)"), QStringLiteral("sum(gl.gl_zje)")) +
                QStringLiteral(" as lrl from kzm_goodslist gl") + t.sql +
                QStringLiteral(" group by gl.ghs_name order by xssl desc, khname");
        return t;
    }
    // Both remaining groupings come out under the alias kt_name, so a reader needs only one column
    // name. Their inner join to kzm_khxx drops rows without a customer record, so totals can be
    // lower than by name.
    const QString column = by == CustomerGrouping::Type ? QStringLiteral("k.kt_name") : QStringLiteral("k.z_name");
    t.sql = QStringLiteral("select %1 as kt_name, sum(gl.gl_sl) as xssl, sum(gl.gl_zje) as xsje "
                           "from kzm_goodslist gl join kzm_khxx k on k.kh_sn=gl.ghs_sn")
                .arg(column) +
            t.sql + QStringLiteral(" group by %1 order by xssl desc, kt_name").arg(column);
    return t;
}

SqlText GoodsAndCustomersSql(const RankingFilter& f)
{
    SqlText t = SalesRows(f);
    AddGoodsKeywordOrSpec(t, f.keyword);
    // Grouped by customer code, so two customers of the same name stay two rows, and one whose
    // name changed shows the greatest of its names.
    t.sql = QStringLiteral("select gl.g_sn as gsn, max(gl.g_name) as gname, max(gl.ghs_name) as khname, ") + kSoldSums +
            Percent(QStringLiteral("sum(gl.gl_lr)"), QStringLiteral("sum(gl.gl_zje)")) +
            QStringLiteral(" as lrl from kzm_goodslist gl") + t.sql +
            QStringLiteral(" group by gl.g_sn, gl.ghs_sn order by xssl desc, gsn, khname");
    return t;
}

SqlText SlowMoversSql(const RankingFilter& f)
{
    // One pass over the period's rows: what each goods bought and sold.
    SqlText t{QStringLiteral(" where gl.gl_flag in ('cj', 'ct', 'xs', 'xt') and gl.gl_kdrq>=? and gl.gl_kdrq<=?"),
              {f.period.from, f.period.endText()}};
    AddWarehouse(t, f);
    AddGoodsKeywordOrSpec(t, f.keyword);
    SqlText moved;
    // The row count cgrows tells "no purchases" from "purchases that cancel out": 10 bought and 10
    // returned give cgsl 0 but cgrows 2, and the goods pass the outer test m.cgrows>0. Goods only
    // sold in the period have cgrows 0 and are left out.
    moved.sql = QStringLiteral("select gl.g_sn, "
                               "sum(case when gl.gl_flag in ('cj', 'ct') then gl.gl_sl else 0 end) as cgsl, "
                               "sum(case when gl.gl_flag in ('xs', 'xt') then gl.gl_sl else 0 end) as xssl, "
                               "sum(case when gl.gl_flag in ('cj', 'ct') then 1 else 0 end) as cgrows "
                               "from kzm_goodslist gl") +
                t.sql + QStringLiteral(" group by gl.g_sn");
    moved.params = t.params;
    SqlText out;
    // The ratio sets the quantity sold against purchases plus present stock: with 20 sold, 30
    // bought and 50 in stock it compares 20 with 80. A null stock counts as 0.
    out.sql = QStringLiteral("select g.g_sn, g.g_name, m.cgsl, m.xssl, g.g_kc, ") +
              Percent(QStringLiteral("m.xssl"), QStringLiteral("m.cgsl+coalesce(g.g_kc, 0)")) +
              QStringLiteral(" as zzbl from (") + moved.sql +
              QStringLiteral(") m join kzm_goods g on g.g_sn=m.g_sn where m.cgrows>0");
    // The inner values are taken over before AddGoodsInUse appends its own, matching the order of
    // the marks in the text.
    out.params = moved.params;
    AddGoodsInUse(out);
    // The lowest ratio comes first, so the slowest goods lead; the code settles ties.
    out.sql += QStringLiteral(" order by zzbl, g.g_sn");
    return out;
}

} // namespace statistics
