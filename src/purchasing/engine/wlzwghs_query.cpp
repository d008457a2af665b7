/*
 * Builds the SQL text and bound values for the supplier account lists; nothing is executed here.
 * The public functions start from a select, add the period and keyword conditions through shared
 * helpers, and close with grouping and order. Placeholders are matched by position, so values have
 * to be appended in the order in which their question marks appear in the text. Amounts owed and
 * paid in the accounts come from core's ledger statements, while document lists read the receipt
 * and return headers.
 */
#include "purchasing/engine/wlzwghs_query.h"

#include "core/ledger.h"
#include "core/lookups.h"
#include "core/period.h"
#include "core/search.h"
#include "core/textutil.h"

#include "masterdata/engine/posteddocs.h"
#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

// " and <column> between the period's ends", the whole end day included.
void AddSupplierPeriod(SqlText& s, const SupplierQuery& q, const QString& column)
{
    // Both %1 take the same column, and the two question marks are bound start first. For
    // 2024-03-01 to 2024-03-31 a document of 2024-03-31 15:20:00 still falls inside, because the
    // upper bound carries the end of that day. The leading "and" needs a where clause already
    // open, hence the "where 1=1" in several statements.
    s.sql += QStringLiteral(" and %1>=? and %1<=?").arg(column);
    s.params << q.dateFrom << Period::endOfDay(q.dateTo);
}

// Appends the statement's text and values.
void AppendSupplierSql(SqlText& s, const SqlText& part)
{
    // Text and values move together; appending one without the other would shift the binding of
    // the placeholders that follow.
    s.sql += part.sql;
    s.params += part.params;
}

// These are column expressions under the alias s, so a statement using them must join kzm_ghsxx as
// s. The coalesce lets a supplier without a short code be compared as empty text instead of null.
const QStringList kSupplierCodeNameShort = {QStringLiteral("s.ghs_sn"), QStringLiteral("s.ghs_name"),
                                            QStringLiteral("coalesce(s.ghs_jm,'')")};
const QStringList kSupplierNameShort = {QStringLiteral("s.ghs_name"), QStringLiteral("coalesce(s.ghs_jm,'')")};

// A receipt or return as the documents list and the event trace show it.
struct SupplierDocumentSet {
    const char* header;
    const char* number;
    const char* date;
    const char* payable;
    const char* paid;
    // An SQL expression put in as it is, unlike the other columns, which get the prefix "d." in
    // the select. That is how returns, which have no discount column here, can give a plain 0.
    const char* discount;
    const char* note;
};
const SupplierDocumentSet kReceiptSet{"kzm_jhd", "j_sn", "j_jhrq", "j_yfje", "j_sfje", "d.j_yhje", "j_note"};
const SupplierDocumentSet kReturnSet{"kzm_thd", "gl_djh", "th_thrq", "th_yfje", "th_sfje", "0", "th_note"};

// One branch of the documents union; `kindColumns` gives zflx (and dsort).
SqlText SupplierDocumentBranch(const SupplierDocumentSet& d, const QString& kindColumns, const SupplierQuery& q,
                               bool byKeyword)
{
    // Table and column names come from the program.
    SqlText s{QStringLiteral("select d.%1 as djh, d.ghs_sn, d.ck_sn, d.%2 as rq, d.%3 as yfje, d.%4 as sfje, "
                             "d.%3-d.%4 as wfje, %5 as yhje, %6, d.u_sn, d.%7 as dnote, d.a_name, s.ghs_name, s.ghs_jm, "
                             "u.u_name, c.ck_name from %8 d join kzm_ghsxx s on s.ghs_sn=d.ghs_sn "
                             "left join kzm_user u on u.u_sn=d.u_sn left join kzm_ckxx c on c.ck_sn=d.ck_sn where 1=1")
                  .arg(QLatin1StringView(d.number), QLatin1StringView(d.date), QLatin1StringView(d.payable),
                       QLatin1StringView(d.paid), QLatin1StringView(d.discount), kindColumns, QLatin1StringView(d.note),
                       QLatin1StringView(d.header)),
              {}};
    // Each branch binds its own two dates, so a union of two carries the period twice. The inner
    // join on kzm_ghsxx leaves out documents whose supplier row is gone, while a missing handler
    // or warehouse row just gives null names. The unpaid amount is payable less paid: 100 due with
    // 60 paid gives 40, and a return stored as -50 and -50 gives 0.
    AddSupplierPeriod(s, q, QStringLiteral("d.") + QLatin1StringView(d.date));
    if (byKeyword) AddKeywordCondition(s, kSupplierCodeNameShort, SupplierKeyword(q.supplierText));
    return s;
}

// The journal rows of sales and customer returns of the goods whose recorded
// supplier matches, alias j for the journal, g the goods, s the supplier.
Outcome<SqlText> GoodsSalesRows(const SupplierQuery& q, const QString& goodsKeyword, const QStringList& supplierColumns,
                                const QString& columns)
{
    const QString keyword = SupplierKeyword(q.supplierText);
    // Tested in the form the search compares, so a text that comes down to nothing there is
    // refused too. The picker's entries for all suppliers arrive here as an empty keyword and are
    // refused as well.
    if (SearchKeyword(keyword).isEmpty()) return Outcome<SqlText>::Refused(QStringLiteral("请选择供货商！"));
    SqlText s{QStringLiteral("select %1 from kzm_goodslist j join kzm_goods g on g.g_sn=j.g_sn "
                             "join kzm_ghsxx s on s.ghs_sn=g.ghs_sn where j.gl_flag in ('xs', 'xt')")
                  .arg(columns),
              {}};
    AddSupplierPeriod(s, q, QStringLiteral("j.gl_kdrq"));
    AddKeywordCondition(s, supplierColumns, keyword);
    if (!goodsKeyword.trimmed().isEmpty())
        AddKeywordCondition(s, {QStringLiteral("g.g_name"), QStringLiteral("coalesce(g.g_jm,'')"), QStringLiteral("g.g_sn")},
                            goodsKeyword);
    return s;
}

// The margin in % of a profit over an amount, 0 without an amount.
QString SupplierMargin(const QString& profit, const QString& amount)
{
    // The factor 100.0 keeps the division from being done in whole numbers: a profit of 1 on an
    // amount of 3 gives 33.33. The amount is put in parentheses but the profit is not, so a profit
    // passed as a sum or difference must bring its own. A null amount counts as 0.
    return QStringLiteral("case when coalesce(%2, 0)=0 then 0 else round(%1*100.0/(%2), 2) end").arg(profit, amount);
}

} // namespace

QString SupplierKeyword(const QString& supplierText)
{
    // Trimmed before the comparison, so blanks around a picker entry do not turn it into a search
    // for that text.
    const QString k = SanitizeText(supplierText.trimmed());
    if (k == QStringLiteral("全部供货商") || k == QStringLiteral("当前列表供货商")) return QString();
    return k;
}

SqlText SupplierDocumentsSql(const SupplierQuery& q)
{
    // Both branches must pass the same number of kind columns, since a union pairs columns by
    // position. The names of the result come from this first branch.
    SqlText s = SupplierDocumentBranch(kReceiptSet, QStringLiteral("'进货支付' as zflx, '1' as dsort"), q, true);
    s.sql += QStringLiteral(" union all ");
    AppendSupplierSql(s, SupplierDocumentBranch(kReturnSet, QStringLiteral("'退货还款' as zflx, '2' as dsort"), q, true));
    // Applies to the whole union. On an equal rq, dsort puts '1' (receipts) before '2' (returns),
    // and then the higher number comes first.
    s.sql += QStringLiteral(" order by rq desc, dsort, djh desc");
    return s;
}

SqlText SupplierDocumentLinesSql(const QString& docNo)
{
    // The signed journal columns stay available through j.*; sl and zje are added beside them, so
    // a returned quantity of -3 is shown as 3.
    return {QStringLiteral("select j.*, abs(j.gl_sl) as sl, abs(j.gl_zje) as zje, ") + JournalChargedPrice() +
                QStringLiteral(" from kzm_goodslist j where j.gl_djh=? order by j.id"),
            {docNo}};
}

QString SupplierDocumentCaption(const QString& docNo, const QString& supplierName, const QString& warehouseName)
{
    // A number with neither prefix gets no warehouse part.
    QString caption = docNo + QLatin1Char(' ') + supplierName;
    if (docNo.startsWith(QStringLiteral("CJ"))) caption += QStringLiteral("  入货仓库：") + warehouseName;
    else if (docNo.startsWith(QStringLiteral("CT"))) caption += QStringLiteral("  出货仓库：") + warehouseName;
    return caption;
}

// The inner select nets the journal per goods code, and the outer one adds the goods' details.
// Listing the codes with distinct keeps a journal row from being summed twice for one code. With
// 10 received and 3 returned, stored as -3, sl is 7.
SqlText SupplySummarySql(const SupplierQuery& q)
{
    // Goods by goods in code order, each one's purchase rows of the period
    // read from the journal's goods index alone: the sums come out in the
    // order they are grouped and listed in, whatever the period's length,
    // instead of every row of the period being sorted by goods first.
    SqlText s{QStringLiteral("select a.g_sn, a.rq, a.sl, a.zje, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
                             "g.g_sccs, g.g_bz, g.g_kc from (select k.g_sn, max(j.gl_kdrq) as rq, sum(j.gl_sl) as sl, "
                             "sum(j.gl_zje) as zje from (select distinct g_sn from kzm_goods) k "
                             "cross join kzm_goodslist j where j.g_sn=k.g_sn and j.gl_flag in ('cj', 'ct') "
                             "and j.g_sn<>?"),
              {kDiscountGoodsSn}};
    AddSupplierPeriod(s, q, QStringLiteral("j.gl_kdrq"));
    const QString keyword = SupplierKeyword(q.supplierText);
    // The condition is placed directly after "where", so it is built only when there is something
    // to search for.
    if (!SearchKeyword(keyword).isEmpty()) {
        s.sql += QStringLiteral(" and j.ghs_sn in (select s.ghs_sn from kzm_ghsxx s where ");
        AppendSupplierSql(s, KeywordCondition(kSupplierCodeNameShort, keyword));
        s.sql += QLatin1Char(')');
    } else {
        // Without a keyword the supplier must still exist in kzm_ghsxx, as it must with one, so
        // both cases leave out rows of suppliers no longer there.
        s.sql += QStringLiteral(" and j.ghs_sn in (select s.ghs_sn from kzm_ghsxx s)");
    }
    // Disabled goods are dropped after the summing; a null g_jy counts as enabled.
    s.sql += QStringLiteral(" group by k.g_sn) a join kzm_goods g on g.g_sn=a.g_sn where coalesce(g.g_jy, 0)=0 "
                            "order by a.g_sn");
    return s;
}

// The supplier is matched on the code and name stored in the journal row itself, so rows stay
// listed after their supplier is gone. No gl_flag is checked, and rows that belong to no receipt
// get a null j_note.
SqlText SupplyJournalSql(const SupplierQuery& q)
{
    SqlText s{QStringLiteral("select j.*, h.j_note, ") + JournalChargedPrice() +
                  QStringLiteral(" from kzm_goodslist j left join kzm_jhd h on h.j_sn=j.gl_djh where 1=1"),
              {}};
    AddSupplierPeriod(s, q, QStringLiteral("j.gl_kdrq"));
    AddKeywordCondition(s, {QStringLiteral("coalesce(j.ghs_sn,'')"), QStringLiteral("coalesce(j.ghs_name,'')")},
                        SupplierKeyword(q.supplierText));
    s.sql += QStringLiteral(" order by j.id");
    return s;
}

// GoodsSalesRows returns a select left open at its where clause; this wraps it in a subselect and
// adds the grouping. The max() calls pick one value per goods for columns outside the group. The
// margin is taken from the sums: profits of 10 on 100 and 90 on 300 give 100 on 400, so 25, not
// the 20 that averaging the rows' margins would give.
Outcome<SqlText> SupplierGoodsSalesSummarySql(const SupplierQuery& q, const QString& goodsKeyword)
{
    Outcome<SqlText> rows = GoodsSalesRows(
        q, goodsKeyword, kSupplierCodeNameShort,
        QStringLiteral("j.g_sn, max(j.g_name) as gname, max(j.dw_name) as dwname, max(j.gg_name) as ggname, "
                       "max(j.color_name) as colorname, sum(j.gl_sl) as xssl, sum(j.gl_zje) as xsje, "
                       "sum(j.gl_lr) as xslr, max(s.ghs_name) as ghsname, max(s.ghs_jm) as ghsjm, "
                       "max(g.g_sccs) as gsccs, max(g.g_bz) as gbz, max(g.g_kc) as gkc"));
    // A refusal is handed on unchanged; the statement may be read only after this check.
    if (!rows) return rows;
    SqlText s{QStringLiteral("select a.*, %1 as lrl from (").arg(SupplierMargin(QStringLiteral("a.xslr"), QStringLiteral("a.xsje"))),
              {}};
    AppendSupplierSql(s, *rows);
    s.sql += QStringLiteral(" group by j.g_sn) a order by a.g_sn");
    return s;
}

Outcome<SqlText> SupplierGoodsSalesJournalSql(const SupplierQuery& q, const QString& goodsKeyword)
{
    // Here the margin belongs to the single row. A return with profit -5 on -20 therefore shows
    // 25, like the sale it mirrors.
    Outcome<SqlText> rows =
        GoodsSalesRows(q, goodsKeyword, kSupplierNameShort,
                       QStringLiteral("j.*, s.ghs_name as ghsname, s.ghs_jm as ghsjm, %1 as lrl, %2")
                           .arg(SupplierMargin(QStringLiteral("j.gl_lr"), QStringLiteral("j.gl_zje")), JournalChargedPrice()));
    if (!rows) return rows;
    SqlText s = *rows;
    // Rows with the same time are listed with the later entry first.
    s.sql += QStringLiteral(" order by j.gl_kdrq desc, j.id desc");
    return s;
}

// The sums are joined as ready-made groups because joining the documents themselves would multiply
// them: two receipts and three returns of one supplier would meet as six rows. The left joins with
// coalesce keep a supplier without business in the list, with zeros.
SqlText SupplierAccountsSql(const SupplierQuery& q, bool owingOnly)
{
    // Each sum of documents grouped once per supplier over the period, and
    // the ledger's figures of the period: what the firm owes a supplier is
    // the ledger's, never the documents'.
    const LedgerFiguresJoin ledger =
        LedgerFiguresOfPartners(QStringLiteral("ghs"), q.dateFrom, q.dateTo, QStringLiteral("s.ghs_sn"));
    // The arg call fills the first literal alone, before the rest is added. Returns are stored
    // negative, so jhje adds them: 500 received and -100 returned give 400. Customer returns are
    // subtracted instead: sales of 1000 with 200 returned give 800.
    SqlText s{QStringLiteral("select * from (select s.id, s.ghs_sn, s.ghs_name, s.ghs_jm, coalesce(xs.je, 0) as xsje, "
                             "coalesce(xt.je, 0) as xsthje, coalesce(xs.je, 0)-coalesce(xt.je, 0) as xshjje, "
                             "coalesce(jh.yf, 0)+coalesce(th.yf, 0) as jhje, %1 as qcje, %2 as ysje, %3 as sfje, "
                             "%4 as qkje from kzm_ghsxx s ")
                  .arg(ledger.opening, ledger.due, ledger.paid, ledger.closing) +
                  QStringLiteral(
                             "left join (select g.ghs_sn, sum(l.ls_zhje) as je from kzm_lsxsd d "
                             "join kzm_lsxssp l on l.gl_djh=d.gl_djh join kzm_goods g on g.g_sn=l.g_sn where 1=1"),
              {}};
    AddSupplierPeriod(s, q, QStringLiteral("d.ls_xsrq"));
    s.sql += QStringLiteral(" group by g.ghs_sn) xs on xs.ghs_sn=s.ghs_sn "
                            "left join (select g.ghs_sn, sum(l.th_zje) as je from kzm_xsthd d "
                            "join kzm_xsthsp l on l.gl_djh=d.gl_djh join kzm_goods g on g.g_sn=l.g_sn where 1=1");
    AddSupplierPeriod(s, q, QStringLiteral("d.th_xsrq"));
    s.sql += QStringLiteral(" group by g.ghs_sn) xt on xt.ghs_sn=s.ghs_sn "
                            "left join (select ghs_sn, sum(j_yfje) as yf from kzm_jhd where 1=1");
    AddSupplierPeriod(s, q, QStringLiteral("j_jhrq"));
    s.sql += QStringLiteral(" group by ghs_sn) jh on jh.ghs_sn=s.ghs_sn "
                            "left join (select ghs_sn, sum(th_yfje) as yf from kzm_thd where 1=1");
    AddSupplierPeriod(s, q, QStringLiteral("th_thrq"));
    s.sql += QStringLiteral(" group by ghs_sn) th on th.ghs_sn=s.ghs_sn");
    // The ledger's joins come after the four document sums, so its values have to follow their
    // four periods.
    AppendSupplierSql(s, {ledger.joins, ledger.params});
    s.sql += QStringLiteral(" where 1=1");
    AddKeywordCondition(s, kSupplierNameShort, SupplierKeyword(q.supplierText));
    s.sql += QStringLiteral(") a");
    // The filter sits outside the subselect, where the alias qkje can be used. Suppliers with a
    // closing balance of 0 or below drop out.
    if (owingOnly) s.sql += QStringLiteral(" where a.qkje>0");
    s.sql += QStringLiteral(" order by a.id");
    return s;
}

SqlText SupplierPaymentsSql(const SupplierQuery& q)
{
    // Every ledger row that took money off in the period: what was paid on
    // a receipt when it was posted, what a return brought back (negative), a
    // payment spread over receipts and a register payment, each with its
    // whole amount; so the list adds up to 我方实付金额 of the accounts.
    const SqlText rows = LedgerRowsSql(QStringLiteral("ghs"), q.dateFrom, q.dateTo);
    // The receipt and return headers are joined for their warehouse, under the condition that the
    // row's kind fits; at most one of the two can match. A row of another kind gets an empty
    // warehouse name. Ledger rows that moved no money are left out by sfje<>0.
    SqlText s{QStringLiteral("select y.djh as gl_djh, y.rq as xj_rq, case y.k_djlx when 'CJ' then '采购进货' "
                             "when 'CT' then '采购退货' when 'GF' then '付款单付款' when 'FK' then '付款登记' "
                             "else y.k_djtxt end as xj_dlx, y.sfje as je, u.u_name, y.a_name, y.dnote as xj_note, "
                             "s.ghs_name, s.ghs_jm, s.ghs_sn, coalesce(c.ck_name, '') as ck_name from (") +
                  rows.sql +
                  QStringLiteral(") y join kzm_ghsxx s on s.ghs_sn=y.k_ghskh left join kzm_user u on u.u_sn=y.u_sn "
                                 "left join kzm_jhd h on y.k_djlx='CJ' and h.j_sn=y.djh "
                                 "left join kzm_thd t on y.k_djlx='CT' and t.gl_djh=y.djh "
                                 "left join kzm_ckxx c on c.ck_sn=coalesce(h.ck_sn, t.ck_sn) where y.sfje<>0"),
              rows.params};
    AddKeywordCondition(s, kSupplierCodeNameShort, SupplierKeyword(q.supplierText));
    s.sql += QStringLiteral(" order by y.rq desc, y.djh desc");
    return s;
}

// Four selects of sixteen columns, paired by position, so a column added to one has to be added to
// the others at the same place. Neither branch takes the keyword, in keeping with the whole
// statement ignoring the supplier text.
SqlText SupplierEventsSql(const SupplierQuery& q)
{
    SqlText s = SupplierDocumentBranch(kReceiptSet, QStringLiteral("'采购进货' as zflx"), q, false);
    s.sql += QStringLiteral(" union all ");
    AppendSupplierSql(s, SupplierDocumentBranch(kReturnSet, QStringLiteral("'采购退货' as zflx"), q, false));
    // Takes the payments whose gl_djh is 'zdpp'. They have no payable, unpaid amount, discount or
    // warehouse, so constants fill those places.
    s.sql += QStringLiteral(" union all select f.gf_sn, f.ghs_sn, '', f.gf_fkrq, 0, f.gf_je, 0, 0, '付款自动匹配', f.u_sn, "
                            "f.gf_note, f.a_name, s.ghs_name, s.ghs_jm, u.u_name, '' from kzm_ghsfk f "
                            "join kzm_ghsxx s on s.ghs_sn=f.ghs_sn left join kzm_user u on u.u_sn=f.u_sn "
                            "where f.gl_djh='zdpp'");
    AddSupplierPeriod(s, q, QStringLiteral("f.gf_fkrq"));
    // The register entries, which reach no receipt: amounts owed (the
    // opening payable among them) and money paid.
    s.sql += QStringLiteral(" union all select y.djh, y.k_ghskh, '', y.rq, y.yfje, y.sfje, 0, 0, "
                            "case when y.k_djlx='FK' then '付款登记' when y.qcje<>0 then '期初应付' "
                            "else '应付款登记' end, y.u_sn, y.dnote, y.a_name, s.ghs_name, s.ghs_jm, u.u_name, '' from (");
    AppendSupplierSql(s, LedgerRowsSql(QStringLiteral("ghs"), q.dateFrom, q.dateTo));
    // Limited to the kinds YF and FK, because the ledger rows of receipts and returns would list
    // those documents a second time. A YF row is named as the opening payable when its qcje is not
    // 0. The order clause closes the union and sorts all four parts together.
    s.sql += QStringLiteral(") y join kzm_ghsxx s on s.ghs_sn=y.k_ghskh left join kzm_user u on u.u_sn=y.u_sn "
                            "where y.k_djlx in ('YF', 'FK') order by rq desc, djh desc");
    return s;
}

} // namespace purchasing
