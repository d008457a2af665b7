/*
 * Builds the SELECT texts and bound values for posted sales, posted customer returns, the sales
 * chart and the goods a return may take back; nothing is executed here. PostedSales and
 * PostedCustomerReturns describe the two document kinds to the shared builders for documents,
 * goods summaries and journals, with SalesFilter translating the window's criteria. The other
 * statements are put together in place. Their placeholders are positional, so each condition added
 * to the text needs its value appended to the parameters in the same order.
 */
#include "sales/engine/xsth_query.h"

#include "core/period.h"
#include "core/search.h"
#include "core/textutil.h"
#include "masterdata/engine/posteddocs.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// These expressions need kzm_khxx joined under the alias k. A document whose customer is not on
// file yields empty text instead of null.
const QString kCustomerName = QStringLiteral("coalesce(k.kh_name,'')");
const QString kCustomerShort = QStringLiteral("coalesce(k.kh_jm,'')");

// Both free texts, the keyword and the customer, go through SearchKeyword; the dates, the
// warehouse code and the operator name are passed on as they are.
PostedDocFilter SalesFilter(const SalesDocQuery& q)
{
    return {.keyword = SearchKeyword(q.keyword),
            .dateFrom = q.dateFrom,
            .dateTo = q.dateTo,
            .partner = SearchKeyword(q.customer),
            .warehouseCode = q.warehouseCode,
            .operatorName = q.operatorName};
}

// The sales or the customer returns as the views read them.
const PostedDocSet& PostedSales()
{
    // Built once, on the first call, from the file constants above, so it must not be called while
    // static objects are still being initialised. wfje is what the customer still owes: ls_yfje
    // 100 with ls_sfje 60 gives 40. The journal's inner join fetches gl_djh2 and drops "xs" rows
    // that have no sale header.
    static const PostedDocSet set{
        .head = QStringLiteral("kzm_lsxsd"),
        .lines = QStringLiteral("kzm_lsxssp"),
        .number = QStringLiteral("d.gl_djh"),
        .date = QStringLiteral("d.ls_xsrq"),
        .qty = QStringLiteral("l.ls_sl"),
        .amount = QStringLiteral("l.ls_zje"),
        .documentColumns = QStringLiteral("d.ls_yfje-d.ls_sfje as wfje, k.kh_name, k.kh_jm, c.ck_name, u.u_name, "
                                          "'商品销售' as gtype"),
        .partnerJoin = QStringLiteral("kzm_khxx k on k.kh_sn=d.kh_sn"),
        .partnerColumns = {kCustomerName, kCustomerShort},
        .summaryKeyword = {},
        .journal = {QStringLiteral("select j.*, j.gl_lr as lr, ") + ProfitRateSql() + QStringLiteral(" as lrl, ") +
                        JournalChargedPrice() + QStringLiteral(", d.gl_djh2 from kzm_goodslist j join kzm_lsxsd d on d.gl_djh=j.gl_djh "
                                       "where j.gl_flag='xs'"),
                    {}}};
    return set;
}

// Return headers store negative amounts, so the signs are turned here: th_yfje -100 and th_sfje
// -60 read as yfje 100, sfje 60 and wfje -60 + 100 = 40. The constant yhje gives the rows a
// discount column, although a return has none.
const PostedDocSet& PostedCustomerReturns()
{
    static const PostedDocSet set{
        .head = QStringLiteral("kzm_xsthd"),
        .lines = QStringLiteral("kzm_xsthsp"),
        .number = QStringLiteral("d.gl_djh"),
        .date = QStringLiteral("d.th_xsrq"),
        .qty = QStringLiteral("l.th_sl"),
        .amount = QStringLiteral("l.th_zje"),
        .documentColumns = QStringLiteral("-d.th_yfje as yfje, -d.th_sfje as sfje, d.th_sfje-d.th_yfje as wfje, "
                                          "0 as yhje, k.kh_name, k.kh_jm, c.ck_name, u.u_name, '销售退货' as gtype"),
        .partnerJoin = QStringLiteral("kzm_khxx k on k.kh_sn=d.kh_sn"),
        .partnerColumns = {kCustomerName, kCustomerShort},
        .summaryKeyword = {},
        .journal = ReturnJournalRows(QStringLiteral("xt"))};
    return set;
}

} // namespace

QString ProfitRateSql()
{
    // The zero test comes first to avoid a division by zero, and a null amount counts as zero. The
    // factor 100.0 keeps the division from being done in integers: gl_lr 1 on gl_zje 3 gives
    // 33.33.
    return QStringLiteral("case when coalesce(j.gl_zje, 0)=0 then 0 else round(j.gl_lr*100.0/j.gl_zje, 2) end");
}

SqlText SalesDocumentsSql(const SalesDocQuery& q)
{
    return PostedDocumentsSql(PostedSales(), SalesFilter(q));
}

// sj is the price after the discount rate: ls_dj 50 with ls_dzl 0.9 gives 45. The left join keeps
// a line whose goods are no longer on file, with empty goods columns.
SqlText SaleLinesSql(const QString& saleNo)
{
    return {QStringLiteral("select l.*, l.ls_dj*l.ls_dzl as sj, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                           "g.g_sccs, g.g_kc, g.g_bz from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.gl_djh=? order by l.id"),
            {saleNo}};
}

// A line whose ls_dzl is null is left out as well, because it is compared as 0.
SqlText SalePrintLinesSql(const QString& saleNo)
{
    return {QStringLiteral("select l.*, l.ls_dj*l.ls_dzl as sj, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm "
                           "from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.gl_djh=? and coalesce(l.ls_dzl, 0)<>0 order by l.id"),
            {saleNo}};
}

SqlText SalesGoodsSummarySql(const SalesDocQuery& q)
{
    return PostedGoodsSummarySql(PostedSales(), SalesFilter(q));
}

SqlText SalesGoodsJournalSql(const QString& goodsSn, const SalesDocQuery& q)
{
    const PostedDocFilter f = SalesFilter(q);
    // In a sales journal row ghs_sn carries the customer's code, hence the join to kzm_khxx.
    // goodsSn belongs to the first placeholder; the keyword and the filters append theirs after
    // it, and the ordering has to come last.
    SqlText s{QStringLiteral("select j.*, ") + JournalChargedPrice() +
                  QStringLiteral(" from kzm_goodslist j left join kzm_khxx k on k.kh_sn=j.ghs_sn "
                             "where j.gl_flag='xs' and j.g_sn=?"),
              {goodsSn}};
    AddKeywordCondition(s, {QStringLiteral("j.gl_djh"), kCustomerName, kCustomerShort}, f.keyword);
    AddJournalFilters(s, f);
    s.sql += QStringLiteral(" order by j.id");
    return s;
}

SqlText SalesJournalSql(const SalesDocQuery& q)
{
    return PostedJournalSql(PostedSales(), SalesFilter(q));
}

SqlText SalesChartSql(const SalesDocQuery& q, const QString& goodsSn)
{
    // xslr takes the cost from the goods' current g_jj: 3 pieces sold for 30 in all with g_jj 6
    // give 30 - 18 = 12. Without a goods row or a g_jj the cost is 0 and the whole amount counts
    // as profit. The upper bound is the end of dateTo, so that day is included. gsn is merely the
    // highest goods code of the group.
    SqlText s{QStringLiteral("select d.ls_xsrq, sum(l.ls_sl) as xssl, sum(l.ls_zje) as xsje, "
                             "sum(l.ls_zje-l.ls_sl*coalesce(g.g_jj, 0)) as xslr, max(l.g_sn) as gsn "
                             "from kzm_lsxssp l join kzm_lsxsd d on d.gl_djh=l.gl_djh "
                             "left join kzm_goods g on g.g_sn=l.g_sn left join kzm_khxx k on k.kh_sn=d.kh_sn "
                             "where d.ls_xsrq>=? and d.ls_xsrq<=?"),
              {q.dateFrom, Period::endOfDay(q.dateTo)}};
    if (!goodsSn.isEmpty()) {
        s.sql += QStringLiteral(" and l.g_sn=?");
        s.params << goodsSn;
    } else {
        AddKeywordCondition(s, {QStringLiteral("d.gl_djh"), QStringLiteral("coalesce(d.kh_sn,'')"), kCustomerShort, kCustomerName},
                   SearchKeyword(q.keyword));
    }
    s.sql += QStringLiteral(" group by d.ls_xsrq order by d.ls_xsrq");
    return s;
}

SqlText CustomerReturnDocumentsSql(const SalesDocQuery& q)
{
    return PostedDocumentsSql(PostedCustomerReturns(), SalesFilter(q));
}

// A line without a discount rate counts as rate 1, so its sj is th_dj itself.
SqlText CustomerReturnLinesSql(const QString& returnNo)
{
    // sj: the unit price the line refunds; a line copied from a sale keeps the
    // sale's price and discount rate, so its price is the one charged.
    return {QStringLiteral("select l.*, round(l.th_dj*coalesce(l.th_dzl, 1), 4) as sj, g.g_name, g.dw_name, g.gg_name, "
                           "g.color_name, g.g_sccs, g.g_kc, g.g_bz, g.g_sptm "
                           "from kzm_xsthsp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
            {returnNo}};
}

SqlText CustomerReturnGoodsSummarySql(const SalesDocQuery& q)
{
    return PostedGoodsSummarySql(PostedCustomerReturns(), SalesFilter(q));
}

SqlText CustomerReturnGoodsJournalSql(const QString& goodsSn)
{
    return ReturnGoodsJournalRows(QStringLiteral("xt"), goodsSn);
}

SqlText CustomerReturnJournalSql(const SalesDocQuery& q)
{
    return PostedJournalSql(PostedCustomerReturns(), SalesFilter(q));
}

SqlText ReturnableGoodsSql(const QString& warehouseCode, const QString& customerCode, bool soldToCustomerOnly,
                           const QString& classSn)
{
    // EXISTS keeps goods sold many times from appearing once per sale. Its parenthesis stays open
    // here so that the customer condition can still be added inside the subquery, where the alias
    // d is known; it is closed below in either case.
    SqlText s{QStringLiteral("select g.*, c.kc_sl from kzm_goods g join kzm_kcsp c on c.g_sn=g.g_sn and c.ck_sn=? "
                             "where exists (select 1 from kzm_lsxssp l join kzm_lsxsd d on d.gl_djh=l.gl_djh "
                             "where l.g_sn=g.g_sn"),
              {warehouseCode}};
    if (soldToCustomerOnly) {
        s.sql += QStringLiteral(" and d.kh_sn=?");
        s.params << customerCode;
    }
    s.sql += QStringLiteral(")");
    if (!classSn.isEmpty()) {
        // A null g_jy counts as not disabled. The id settles the order between goods with the same
        // g_xspl.
        s.sql += QStringLiteral(" and g.gc_sn=? and coalesce(g.g_jy, 0)=0 order by g.g_xspl desc, g.id");
        s.params << classSn;
    } else {
        s.sql += QStringLiteral(" order by g.id");
    }
    return s;
}

} // namespace sales
