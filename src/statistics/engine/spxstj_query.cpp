/*
 * Builds the statements for sales statistics by goods, class, supplier and customer, and leaves
 * running them to the caller. The usual path starts with a where clause and its bound values,
 * appends further conditions, and lets Prepend put the select list and joins in front and the
 * grouping or order behind. Values are matched to question marks by position, so text and values
 * must grow together and in the same order. The first tab's statements share one where clause and
 * therefore cover the same rows before their own joins.
 */
#include "statistics/engine/spxstj_query.h"

#include "core/search.h"
#include "statistics/engine/statsql.h"

#include "masterdata/engine/posteddocs.h"
#include "statistics/engine/namespace.h"

namespace statistics {

namespace {

// The trailing comma lets kSalesMargin follow directly; a select list that ends after these sums
// has to cut it off.
const QString kSalesSums = QStringLiteral("sum(gl.gl_sl) as %1, sum(gl.gl_zje) as %2, sum(gl.gl_lr) as %3, ");
// Divides the summed profit by the summed amount, so large rows weigh more. Amounts 100 and 300
// with profits 20 and 30 give 50*100/400 = 12.5, not the mean 15 of the two row margins.
const QString kSalesMargin = Percent(QStringLiteral("sum(gl.gl_lr)"), QStringLiteral("sum(gl.gl_zje)")) + QStringLiteral(" as lrl");
const QString kLineMargin = Percent(QStringLiteral("gl.gl_lr"), QStringLiteral("gl.gl_zje")) + QStringLiteral(" as lrl, ") +
                             JournalChargedPrice(QStringLiteral("gl"));

// Rows of the given kinds in the period and class, over "kzm_goodslist gl"
// joined to "kzm_goods g".
SqlText SoldRowsWhere(const QString& kinds, const Period& period, const QString& classCode)
{
    // The kinds go into the text unbound, as a ready quoted list, so pass only constants such as
    // kSaleKinds. The result opens with " where": joins have to stand in the head given to
    // Prepend, and later conditions start with " and".
    SqlText t{QStringLiteral(" where gl.gl_flag in (%1) and gl.gl_kdrq>=? and gl.gl_kdrq<=?").arg(kinds),
              {period.from, period.endText()}};
    if (!classCode.isEmpty()) {
        t.sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        t.params << LikeStartsWith(classCode);
    }
    return t;
}

const QString kSaleKinds = QStringLiteral("'xs', 'xt'");
const QString kJournalWithGoods = QStringLiteral(" from kzm_goodslist gl join kzm_goods g on g.g_sn=gl.g_sn");

// The partner picked, or the partners whose listed columns contain the text typed.
void AddPartner(SqlText& t, const QString& codeColumn, const PartnerChoice& p, const QStringList& keywordColumns)
{
    // A picked code wins and any typed text is then ignored; text of blanks only sets no
    // condition.
    if (!p.code.isEmpty()) AddEqualCondition(t, codeColumn, p.code);
    else if (!p.keyword.trimmed().isEmpty()) AddKeywordCondition(t, keywordColumns, p.keyword);
}

// The first tab's rows: period, class, keyword, warehouse, customer and the held conditions.
SqlText FirstTabWhere(const SalesStatsFilter& f)
{
    SqlText t = SoldRowsWhere(kSaleKinds, f.period, f.classCode);
    AddKeywordCondition(t, {QStringLiteral("gl.g_sn"), QStringLiteral("gl.g_jm"), QStringLiteral("gl.g_name"),
                            QStringLiteral("gl.gg_name")}, f.keyword);
    // The window's warehouse and the one held in the conditions below both apply, so two different
    // names select nothing.
    AddEqualCondition(t, QStringLiteral("gl.ck_name"), f.warehouseName);
    if (!f.customer.code.isEmpty()) {
        AddEqualCondition(t, QStringLiteral("gl.ghs_sn"), f.customer.code);
    } else if (!f.customer.keyword.trimmed().isEmpty()) {
        const SqlText c = KeywordCondition({QStringLiteral("k.kh_sn"), QStringLiteral("k.kh_jm"), QStringLiteral("k.kh_name")},
                                           f.customer.keyword);
        // The subquery keeps the customer table out of the from clause: the statements sharing
        // this clause need no join for it, and it cannot repeat a journal row and inflate the
        // sums.
        t.sql += QStringLiteral(" and gl.ghs_sn in (select k.kh_sn from kzm_khxx k where ") + c.sql + QStringLiteral(")");
        t.params += c.params;
    }
    const SalesStatsConditions& c = f.conditions;
    AddEqualCondition(t, QStringLiteral("gl.ck_name"), c.warehouseName);
    AddEqualCondition(t, QStringLiteral("gl.u_name"), c.handlerName);
    // Narrows the two kinds already admitted by SoldRowsWhere; any other text, including empty,
    // leaves both in.
    if (c.documentKind == QStringLiteral("销售单")) t.sql += QStringLiteral(" and gl.gl_flag='xs'");
    else if (c.documentKind == QStringLiteral("退货单")) t.sql += QStringLiteral(" and gl.gl_flag='xt'");
    return t;
}

SqlText Prepend(const QString& head, SqlText t, const QString& tail)
{
    // The parameters stay as they are, so neither head nor tail may contain a question mark; one
    // in the head would shift every value after it.
    t.sql = head + t.sql + tail;
    return t;
}

// The lines sold in the period and class whose partner column is the code,
// newest first; none for no partner.
SqlText PartnerLines(const PartnerStatsFilter& f, const QString& partnerColumn, const QString& code)
{
    SqlText t = SoldRowsWhere(kSaleKinds, f.period, f.classCode);
    // AddEqualCondition skips an empty value, which would list the lines of all partners, so an
    // empty code gets a condition that is never true.
    if (code.isEmpty()) t.sql += QStringLiteral(" and 1=0");
    else AddEqualCondition(t, partnerColumn, code);
    return Prepend(QStringLiteral("select gl.*, ") + kLineMargin + kJournalWithGoods, t,
                   QStringLiteral(" order by gl.gl_kdrq desc, gl.id desc"));
}

} // namespace

Period SalesStatsPeriod(const QDate& from, const QDate& to)
{
    return Period::of(from, to, PeriodEndRule::WholeDay);
}

SqlText SalesLinesSql(const SalesStatsFilter& f)
{
    return Prepend(QStringLiteral("select gl.*, ") + kLineMargin + kJournalWithGoods, FirstTabWhere(f),
                   QStringLiteral(" order by gl.gl_kdrq desc, gl.id desc"));
}

SqlText SalesGoodsSummarySql(const SalesStatsFilter& f)
{
    // Grouping is by code alone; max picks one name when the rows of a code carry different ones.
    // The left join keeps goods without a recorded supplier in the summary.
    return Prepend(QStringLiteral("select gl.g_sn, max(gl.g_name) as gname, max(coalesce(s.ghs_name, '')) as ghsname, ") +
                       kSalesSums.arg(QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")) + kSalesMargin +
                       kJournalWithGoods + QStringLiteral(" left join kzm_ghsxx s on s.ghs_sn=g.ghs_sn"),
                   FirstTabWhere(f), QStringLiteral(" group by gl.g_sn order by gl.g_sn"));
}

SqlText SalesClassSummarySql(const SalesStatsFilter& f)
{
    // The inner join drops goods whose class code has no class row, so these totals can be lower
    // than those of the goods summary under the same filter.
    return Prepend(QStringLiteral("select g.gc_sn, max(c.gc_name) as gcname, ") +
                       kSalesSums.arg(QStringLiteral("sl"), QStringLiteral("zje"), QStringLiteral("lr")) + kSalesMargin +
                       kJournalWithGoods + QStringLiteral(" join kzm_goodsclass c on c.gc_sn=g.gc_sn"),
                   FirstTabWhere(f), QStringLiteral(" group by g.gc_sn order by g.gc_sn"));
}

SqlText SupplierSalesSql(const PartnerStatsFilter& f)
{
    // Needed only for the purchases, which are grouped by the document's supplier and would
    // otherwise count goods with an unrecorded one. Sales are grouped by the goods' own supplier,
    // so such groups find no match in the final join.
    const QString recorded = QStringLiteral(" and exists (select 1 from kzm_ghsxx r where r.ghs_sn=g.ghs_sn)");
    const SqlText bought = Prepend(QStringLiteral("select gl.ghs_sn, sum(gl.gl_sl) as jhsl, sum(gl.gl_zje) as jhje") +
                                       kJournalWithGoods,
                                   SoldRowsWhere(QStringLiteral("'cj', 'ct'"), f.period, f.classCode),
                                   recorded + QStringLiteral(" group by gl.ghs_sn"));
    // No margin follows the sums here, so chopped(2) removes their trailing comma and space.
    const SqlText sold = Prepend(QStringLiteral("select g.ghs_sn, ") +
                                     kSalesSums.arg(QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")).chopped(2) +
                                     kJournalWithGoods,
                                 SoldRowsWhere(kSaleKinds, f.period, f.classCode), QStringLiteral(" group by g.ghs_sn"));
    // Purchases and sales are summed apart before joining, since joining their rows directly would
    // multiply both. The values follow the text: purchases, sales, then the supplier conditions,
    // for which "where 1=1" gives the first " and" something to follow.
    SqlText t{QStringLiteral("select s.ghs_sn, s.ghs_name, coalesce(p.jhsl, 0) as jhsl, coalesce(p.jhje, 0) as jhje, "
                             "coalesce(x.xssl, 0) as xssl, coalesce(x.xsje, 0) as xsje, coalesce(x.xslr, 0) as xslr "
                             "from kzm_ghsxx s left join (") +
                  bought.sql + QStringLiteral(") p on p.ghs_sn=s.ghs_sn left join (") + sold.sql +
                  QStringLiteral(") x on x.ghs_sn=s.ghs_sn where 1=1"),
              bought.params + sold.params};
    AddPartner(t, QStringLiteral("s.ghs_sn"), f.partner, {QStringLiteral("s.ghs_name"), QStringLiteral("s.ghs_jm")});
    AddEqualCondition(t, QStringLiteral("s.z_name"), f.region);
    AddEqualCondition(t, QStringLiteral("s.gt_name"), f.partnerType);
    // The outer select can use the zero-filled columns by name. Bought 50 and sold 30 give xswcl
    // 60; profit 120 on an amount of 600 gives lrl 20. With nothing bought, xswcl is 0 however
    // much was sold.
    return Prepend(QStringLiteral("select t.*, ") + Percent(QStringLiteral("t.xssl"), QStringLiteral("t.jhsl")) +
                       QStringLiteral(" as xswcl, ") + Percent(QStringLiteral("t.xslr"), QStringLiteral("t.xsje")) +
                       QStringLiteral(" as lrl from ("),
                   t, QStringLiteral(") t order by t.ghs_sn"));
}

SqlText SupplierSalesLinesSql(const PartnerStatsFilter& f, const QString& supplierCode)
{
    // Uses the supplier from the goods master, as the sales columns of SupplierSalesSql do, so the
    // period and class select the same sales here.
    return PartnerLines(f, QStringLiteral("g.ghs_sn"), supplierCode);
}

SqlText CustomerSalesSql(const PartnerStatsFilter& f)
{
    SqlText t = SoldRowsWhere(kSaleKinds, f.period, f.classCode);
    // These conditions name the alias k, which exists only through the customer join in the head
    // below.
    AddPartner(t, QStringLiteral("gl.ghs_sn"), f.partner, {QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm")});
    AddEqualCondition(t, QStringLiteral("k.z_name"), f.region);
    AddEqualCondition(t, QStringLiteral("k.kt_name"), f.partnerType);
    return Prepend(QStringLiteral("select gl.ghs_sn, max(gl.ghs_name) as khname, ") +
                       kSalesSums.arg(QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")) + kSalesMargin +
                       kJournalWithGoods + QStringLiteral(" join kzm_khxx k on k.kh_sn=gl.ghs_sn"),
                   t, QStringLiteral(" group by gl.ghs_sn order by gl.ghs_sn"));
}

SqlText CustomerSalesLinesSql(const PartnerStatsFilter& f, const QString& customerCode)
{
    // On sale rows ghs_sn holds the customer's code. Of the filter only period and class count
    // here; partner, region and type are not applied.
    return PartnerLines(f, QStringLiteral("gl.ghs_sn"), customerCode);
}

SqlText CustomerGoodsSql(const PartnerStatsFilter& f, const QString& customerCode)
{
    SqlText t = SoldRowsWhere(kSaleKinds, f.period, f.classCode);
    // Added without a check for empty, so an empty code is compared as a value and does not open
    // the list to all customers.
    t.sql += QStringLiteral(" and gl.ghs_sn=?");
    t.params << customerCode;
    return Prepend(QStringLiteral("select gl.g_sn, max(gl.g_name) as gname, max(s.ghs_name) as ghsname, ") +
                       kSalesSums.arg(QStringLiteral("xssl"), QStringLiteral("xsje"), QStringLiteral("xslr")) + kSalesMargin +
                       kJournalWithGoods +
                       QStringLiteral(" join kzm_ghsxx s on s.ghs_sn=g.ghs_sn join kzm_khxx k on k.kh_sn=gl.ghs_sn"),
                   t, QStringLiteral(" group by gl.g_sn order by gl.g_sn"));
}

} // namespace statistics
