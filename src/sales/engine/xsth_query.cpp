#include "sales/engine/xsth_query.h"

#include "core/search.h"
#include "core/textutil.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// " and <date> within the period, the search's filters", appended to `s`.
void AddPeriodAndFilters(SqlText& s, const SalesDocQuery& q, const QString& dateColumn,
                         const QStringList& customerColumns, const QString& warehouseColumn,
                         const QString& operatorColumn)
{
    s.sql += QStringLiteral(" and %1>=? and %1<=?").arg(dateColumn);
    s.params << q.dateFrom << q.dateTo + QStringLiteral(" 23:59:59");
    AddKeywordCondition(s, customerColumns, SearchKeyword(q.customer));
    if (!q.warehouseCode.isEmpty()) {
        s.sql += QStringLiteral(" and %1=?").arg(warehouseColumn);
        s.params << q.warehouseCode;
    }
    if (!q.operatorName.isEmpty()) {
        s.sql += QStringLiteral(" and %1=?").arg(operatorColumn);
        s.params << q.operatorName;
    }
}

const QString kCustomerName = QStringLiteral("coalesce(k.kh_name,'')");
const QString kCustomerShort = QStringLiteral("coalesce(k.kh_jm,'')");

// A kind of posted document as the views read it: the sales or the customer
// returns.
struct SaleDocSet {
    QString head, lines;     // the header and line tables
    QString date;            // the header's date
    QString qty, amount;     // the lines' quantity and amount
    QString documentColumns; // what the documents view adds to the header's columns
    QString journal;         // the detail's rows of the movement journal (alias j)
};

const SaleDocSet& PostedSales()
{
    static const SaleDocSet set{
        QStringLiteral("kzm_lsxsd"), QStringLiteral("kzm_lsxssp"), QStringLiteral("d.ls_xsrq"), QStringLiteral("l.ls_sl"),
        QStringLiteral("l.ls_zje"), QStringLiteral("d.ls_yfje-d.ls_sfje as wfje, k.kh_name, k.kh_jm, c.ck_name, u.u_name, "
                                                   "'商品销售' as gtype"),
        QStringLiteral("select j.*, j.gl_lr as lr, ") + ProfitRateSql() +
            QStringLiteral(" as lrl, d.gl_djh2 from kzm_goodslist j join kzm_lsxsd d on d.gl_djh=j.gl_djh "
                           "where j.gl_flag='xs'")};
    return set;
}

const SaleDocSet& PostedCustomerReturns()
{
    static const SaleDocSet set{
        QStringLiteral("kzm_xsthd"), QStringLiteral("kzm_xsthsp"), QStringLiteral("d.th_xsrq"), QStringLiteral("l.th_sl"),
        QStringLiteral("l.th_zje"), QStringLiteral("-d.th_yfje as yfje, -d.th_sfje as sfje, d.th_sfje-d.th_yfje as wfje, "
                                                   "0 as yhje, k.kh_name, k.kh_jm, c.ck_name, u.u_name, '销售退货' as gtype"),
        QStringLiteral("select j.*, -j.gl_sl as sl, -j.gl_zje as zje from kzm_goodslist j where j.gl_flag='xt'")};
    return set;
}

// " and the keyword on the document number and the customer's name and short
// code, the period and the filters" over the headers (alias d, customers k).
void AddSaleHeaderConditions(SqlText& s, const SaleDocSet& set, const SalesDocQuery& q)
{
    AddKeywordCondition(s, {QStringLiteral("d.gl_djh"), kCustomerName, kCustomerShort}, SearchKeyword(q.keyword));
    AddPeriodAndFilters(s, q, set.date, {kCustomerName, kCustomerShort}, QStringLiteral("d.ck_sn"),
                        QStringLiteral("d.a_name"));
}

// The same over journal rows (alias j), whose partner name stands in the row.
void AddSaleJournalConditions(SqlText& s, const SalesDocQuery& q)
{
    AddPeriodAndFilters(s, q, QStringLiteral("j.gl_kdrq"), {QStringLiteral("coalesce(j.ghs_name,'')")},
                        QStringLiteral("j.ck_sn"), QStringLiteral("j.a_name"));
}

SqlText SaleDocumentsOf(const SaleDocSet& set, const SalesDocQuery& q)
{
    SqlText s{QStringLiteral("select d.*, %1 from %2 d left join kzm_khxx k on k.kh_sn=d.kh_sn "
                             "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn where 1=1")
                  .arg(set.documentColumns, set.head),
              {}};
    AddSaleHeaderConditions(s, set, q);
    s.sql += QStringLiteral(" order by d.id desc");
    return s;
}

SqlText SaleGoodsSummaryOf(const SaleDocSet& set, const SalesDocQuery& q)
{
    SqlText s{QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
                             "t.sl, t.zje from (select l.g_sn, sum(%1) as sl, sum(%2) as zje "
                             "from %3 l join %4 d on d.gl_djh=l.gl_djh "
                             "left join kzm_khxx k on k.kh_sn=d.kh_sn where 1=1")
                  .arg(set.qty, set.amount, set.lines, set.head),
              {}};
    AddSaleHeaderConditions(s, set, q);
    s.sql += QStringLiteral(" group by l.g_sn) t join kzm_goods g on g.g_sn=t.g_sn order by g.id");
    return s;
}

SqlText SaleJournalOf(const SaleDocSet& set, const SalesDocQuery& q)
{
    SqlText s{set.journal, {}};
    AddKeywordCondition(s, {QStringLiteral("j.gl_djh"), QStringLiteral("coalesce(j.ghs_name,'')")}, SearchKeyword(q.keyword));
    AddSaleJournalConditions(s, q);
    s.sql += QStringLiteral(" order by j.id");
    return s;
}

} // namespace

QString ProfitRateSql()
{
    return QStringLiteral("case when coalesce(j.gl_zje, 0)=0 then 0 else round(j.gl_lr*100.0/j.gl_zje, 2) end");
}

SqlText SalesDocumentsSql(const SalesDocQuery& q)
{
    return SaleDocumentsOf(PostedSales(), q);
}

SqlText SaleLinesSql(const QString& saleNo)
{
    return {QStringLiteral("select l.*, l.ls_dj*l.ls_dzl as sj, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                           "g.g_sccs, g.g_kc, g.g_bz from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.gl_djh=? order by l.id"),
            {saleNo}};
}

SqlText SalePrintLinesSql(const QString& saleNo)
{
    return {QStringLiteral("select l.*, l.ls_dj*l.ls_dzl as sj, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sptm "
                           "from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.gl_djh=? and coalesce(l.ls_dzl, 0)<>0 order by l.id"),
            {saleNo}};
}

SqlText SalesGoodsSummarySql(const SalesDocQuery& q)
{
    return SaleGoodsSummaryOf(PostedSales(), q);
}

SqlText SalesGoodsJournalSql(const QString& goodsSn, const SalesDocQuery& q)
{
    SqlText s{QStringLiteral("select j.* from kzm_goodslist j left join kzm_khxx k on k.kh_sn=j.ghs_sn "
                             "where j.gl_flag='xs' and j.g_sn=?"),
              {goodsSn}};
    AddKeywordCondition(s, {QStringLiteral("j.gl_djh"), kCustomerName, kCustomerShort}, SearchKeyword(q.keyword));
    AddSaleJournalConditions(s, q);
    s.sql += QStringLiteral(" order by j.id");
    return s;
}

SqlText SalesJournalSql(const SalesDocQuery& q)
{
    return SaleJournalOf(PostedSales(), q);
}

SqlText SalesChartSql(const SalesDocQuery& q, const QString& goodsSn)
{
    SqlText s{QStringLiteral("select d.ls_xsrq, sum(l.ls_sl) as xssl, sum(l.ls_zje) as xsje, "
                             "sum(l.ls_zje-l.ls_sl*coalesce(g.g_jj, 0)) as xslr, max(l.g_sn) as gsn "
                             "from kzm_lsxssp l join kzm_lsxsd d on d.gl_djh=l.gl_djh "
                             "left join kzm_goods g on g.g_sn=l.g_sn left join kzm_khxx k on k.kh_sn=d.kh_sn "
                             "where d.ls_xsrq>=? and d.ls_xsrq<=?"),
              {q.dateFrom, q.dateTo + QStringLiteral(" 23:59:59")}};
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
    return SaleDocumentsOf(PostedCustomerReturns(), q);
}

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
    return SaleGoodsSummaryOf(PostedCustomerReturns(), q);
}

SqlText CustomerReturnGoodsJournalSql(const QString& goodsSn)
{
    return {QStringLiteral("select j.*, -j.gl_sl as sl, -j.gl_zje as zje from kzm_goodslist j "
                           "where j.gl_flag='xt' and j.g_sn=? order by j.id"),
            {goodsSn}};
}

SqlText CustomerReturnJournalSql(const SalesDocQuery& q)
{
    return SaleJournalOf(PostedCustomerReturns(), q);
}

SqlText ReturnableGoodsSql(const QString& warehouseCode, const QString& customerCode, bool soldToCustomerOnly,
                           const QString& classSn)
{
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
        s.sql += QStringLiteral(" and g.gc_sn=? and coalesce(g.g_jy, 0)=0 order by g.g_xspl desc, g.id");
        s.params << classSn;
    } else {
        s.sql += QStringLiteral(" order by g.id");
    }
    return s;
}

} // namespace sales
