/*
 * Composes the SELECT statements behind the customer accounts pages and returns them as text with
 * bound values; nothing is executed here. Private helpers add fragments such as a period, a
 * keyword condition or a select list, and append the values along with the text. Placeholders are
 * positional, so a fragment put in front of others needs its values in front too. Consumption and
 * churn queries read the movement journal, while balances, receipts and register entries take
 * their money from the customer ledger. The fragments rely on fixed table aliases (gl, k, h, u).
 */
#include "sales/engine/wlzwkh_query.h"

#include "core/ledger.h"
#include "core/search.h"

#include <algorithm>

#include "masterdata/engine/posteddocs.h"
#include "sales/engine/namespace.h"

namespace sales {

namespace {

const QString kAccountsDay = QStringLiteral("yyyy-MM-dd");

// " and col>=? and col<=?" with the period's two ends bound.
void AddAccountsPeriod(SqlText& t, const QString& column, const CustomerAccountsFilter& f)
{
    const Period p = f.period();
    // arg() replaces both %1 with the column, leaving two placeholders bound as start, then end.
    // The clause begins with " and", so t.sql must already hold a where clause and no group by or
    // order by yet.
    t.sql += QStringLiteral(" and %1>=? and %1<=?").arg(column);
    t.params << p.from << p.endText();
}

// The goods' own columns beside a per-goods sum `s` (g_sn, sl, zje).
SqlText AccountsGoodsSummary(const SqlText& sums)
{
    // The goods master wins for name and unit; when its row is gone, the values carried by the
    // sums are shown and the goods sort last, by code. The sums must therefore supply g_name and
    // dw_name as well. No placeholder is added around them, so their parameters pass through
    // unchanged.
    return {QStringLiteral("select s.g_sn, coalesce(g.g_name, s.g_name) as g_name, coalesce(g.dw_name, s.dw_name) as dw_name, "
                           "s.sl, s.zje, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz, g.g_jm from (") +
                sums.sql +
                QStringLiteral(") s left join kzm_goods g on g.g_sn=s.g_sn "
                               "order by case when g.id is null then 1 else 0 end, g.id, s.g_sn"),
            sums.params};
}

// Consumption rows of existing customers in the period, matched on number,
// customer name and short code.
SqlText ConsumptionRows(const CustomerAccountsFilter& f)
{
    // The text starts at " from" so that callers can put their own select list in front; those
    // lists hold no placeholder, so the order of the values stays right. The inner join drops rows
    // whose customer record is gone.
    SqlText t{QStringLiteral(" from kzm_goodslist gl join kzm_khxx k on k.kh_sn=gl.ghs_sn "
                             "where gl.gl_flag in ('xs', 'xt')"),
              {}};
    AddAccountsPeriod(t, QStringLiteral("gl.gl_kdrq"), f);
    AddKeywordCondition(t, {QStringLiteral("gl.gl_djh"), QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm")}, f.customer);
    return t;
}

// Needs the journal under the alias gl. It ends without a comma or space, so the text added after
// it has to start with " from" or with a comma and more columns.
const QString kAccountsLineColumns =
    QStringLiteral("select gl.id, gl.ghs_sn, gl.ghs_name, gl.gl_djh, gl.gl_kdrq, gl.g_sn, gl.g_name, gl.gl_dj, gl.gl_sl, "
                   "gl.gl_zje, gl.dw_name, gl.gg_name, gl.color_name, gl.t_ph, gl.ck_name, gl.u_name, ") +
    JournalChargedPrice(QStringLiteral("gl"));

// Sum of a journal group's measures.
const QString kAccountsMeasures = QStringLiteral("sum(gl.gl_sl) as xssl, sum(gl.gl_zje) as xsje, sum(gl.gl_lr) as xslr");

// The customer column of a group.
QString GroupColumn(CustomerGroup by)
{
    // Both are columns of kzm_khxx, so a statement using the result must join that table as k.
    return by == CustomerGroup::Type ? QStringLiteral("k.kt_name") : QStringLiteral("k.z_name");
}

// The three row sources of the receipts and events lists share their joins
// and their customer and period conditions.
SqlText AccountsBranch(const QString& select, const QString& from, const QString& dateColumn, const QString& extra,
                       const CustomerAccountsFilter& f)
{
    // "where 1=1" lets extra, the period and the keywords all follow in the form " and ...". extra
    // comes without values, so it must hold no placeholder. The from text has to name its document
    // table h, because the joins here and kAccountsNames read their columns through it.
    SqlText t{select + from +
                  QStringLiteral(" left join kzm_khxx k on k.kh_sn=h.kh_sn left join kzm_user u on u.u_sn=h.u_sn where 1=1") +
                  extra,
              {}};
    AddAccountsPeriod(t, dateColumn, f);
    AddKeywordCondition(t, {QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm")}, f.customer);
    return t;
}

SqlText UnionByNumber(const QList<SqlText>& parts)
{
    SqlText t;
    // Values are appended in the same order as the texts. The first part names the columns of the
    // whole union, so it must supply djh for the sort, and the parts need the same columns in the
    // same positions.
    for (const SqlText& p : parts) {
        if (!t.sql.isEmpty()) t.sql += QStringLiteral(" union all ");
        t.sql += p.sql;
        t.params += p.params;
    }
    t.sql = QStringLiteral("select * from (") + t.sql + QStringLiteral(") x order by x.djh");
    return t;
}

// Continues a select list, hence the leading comma. The order of these five columns must stay the
// one that CustomerEventsSql writes out by hand for the ledger entries.
const QString kAccountsNames = QStringLiteral(", h.kh_sn, k.kh_name, k.kh_jm, u.u_name, h.a_name");

} // namespace

SqlText ConsumptionSummarySql(const CustomerAccountsFilter& f)
{
    const SqlText rows = ConsumptionRows(f);
    // A goods renamed over time has several names in the journal; max() picks one, so that there
    // is still one row per code.
    return AccountsGoodsSummary({QStringLiteral("select gl.g_sn, max(gl.g_name) as g_name, max(gl.dw_name) as dw_name, "
                                                "sum(gl.gl_sl) as sl, sum(gl.gl_zje) as zje") +
                                     rows.sql + QStringLiteral(" group by gl.g_sn"),
                                 rows.params});
}

SqlText ConsumptionGoodsLinesSql(const CustomerAccountsFilter& f, const QString& goodsSn)
{
    SqlText t = ConsumptionRows(f);
    // The goods condition follows the period and the keywords in the text, so its value is
    // appended last.
    t.sql = kAccountsLineColumns + t.sql + QStringLiteral(" and gl.g_sn=? order by gl.id");
    t.params << goodsSn;
    return t;
}

SqlText ConsumptionFlowSql(const CustomerAccountsFilter& f)
{
    // No flag is tested: the inner join to kzm_lsxsd limits the rows to sales. lrl uses the
    // purchase price now in the goods master, not the recorded profit shown as lr, so the two can
    // disagree. Two pieces sold for 100 with g_jj 30 give (100-2*30)*100/100 = 40. A missing price
    // counts as 0 and gives 100, and the case avoids dividing by a zero amount.
    SqlText t{kAccountsLineColumns +
                  QStringLiteral(", gl.gl_lr as lr, case when gl.gl_zje=0 then 0 else "
                                 "round((gl.gl_zje-gl.gl_sl*coalesce(g.g_jj, 0))*100.0/gl.gl_zje, 2) end as lrl, "
                                 "h.gl_djh2, h.ls_note from kzm_goodslist gl join kzm_lsxsd h on h.gl_djh=gl.gl_djh "
                                 "left join kzm_goods g on g.g_sn=gl.g_sn where 1=1"),
              {}};
    AddAccountsPeriod(t, QStringLiteral("gl.gl_kdrq"), f);
    AddKeywordCondition(t, {QStringLiteral("gl.gl_djh"), QStringLiteral("gl.ghs_name")}, f.customer);
    t.sql += QStringLiteral(" order by gl.id");
    return t;
}

SqlText ConsumptionByMonthSql(const CustomerAccountsFilter& f)
{
    // Only xs rows are read, so a month is not reduced by its returns, unlike the goods summary.
    SqlText t{QStringLiteral(" from kzm_goodslist gl left join kzm_khxx k on k.kh_sn=gl.ghs_sn where gl.gl_flag='xs'"), {}};
    AddAccountsPeriod(t, QStringLiteral("gl.gl_kdrq"), f);
    AddKeywordCondition(t, {QStringLiteral("gl.ghs_name"), QStringLiteral("k.kh_jm")}, f.customer);
    // The first seven characters of the date are year and month, so text order is time order. The
    // select list goes in front only now, once the conditions have been appended to the from part.
    t.sql = QStringLiteral("select substr(gl.gl_kdrq, 1, 7) as kdrq, ") + kAccountsMeasures + t.sql +
            QStringLiteral(" group by substr(gl.gl_kdrq, 1, 7) order by kdrq desc");
    return t;
}

SqlText ReturnSummarySql(const CustomerAccountsFilter& f)
{
    // Return lines are negated here: lines of 2 and 3 give sl -5. The period is tested on the
    // header's th_xsrq, not on the journal's date.
    SqlText t{QStringLiteral("select s.g_sn, max(g.g_name) as g_name, max(g.dw_name) as dw_name, -sum(s.th_sl) as sl, "
                             "-sum(s.th_zje) as zje from kzm_xsthsp s join kzm_xsthd h on h.gl_djh=s.gl_djh "
                             "left join kzm_khxx k on k.kh_sn=h.kh_sn left join kzm_goods g on g.g_sn=s.g_sn where 1=1"),
              {}};
    AddAccountsPeriod(t, QStringLiteral("h.th_xsrq"), f);
    AddKeywordCondition(t, {QStringLiteral("h.gl_djh"), QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm"), QStringLiteral("h.kh_sn")},
                        f.customer);
    t.sql += QStringLiteral(" group by s.g_sn");
    return AccountsGoodsSummary(t);
}

SqlText ReturnGoodsLinesSql(const CustomerAccountsFilter& f, const QString& goodsSn)
{
    // The goods condition is part of the base text here, ahead of period and keywords, so goodsSn
    // is the first value, the reverse of ConsumptionGoodsLinesSql.
    SqlText t{kAccountsLineColumns +
                  QStringLiteral(" from kzm_goodslist gl left join kzm_khxx k on k.kh_sn=gl.ghs_sn "
                                 "where gl.gl_flag='xt' and gl.g_sn=?"),
              {goodsSn}};
    AddAccountsPeriod(t, QStringLiteral("gl.gl_kdrq"), f);
    AddKeywordCondition(t, {QStringLiteral("gl.ghs_sn"), QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm")}, f.customer);
    t.sql += QStringLiteral(" order by gl.id");
    return t;
}

SqlText ReturnFlowSql(const CustomerAccountsFilter& f)
{
    // The inner join to kzm_xsthd stands in for a flag test: journal rows stay only if their
    // number is a return's.
    SqlText t{kAccountsLineColumns +
                  QStringLiteral(", h.th_note, k.kh_jm from kzm_goodslist gl join kzm_xsthd h on h.gl_djh=gl.gl_djh "
                                 "left join kzm_khxx k on k.kh_sn=gl.ghs_sn where 1=1"),
              {}};
    AddAccountsPeriod(t, QStringLiteral("gl.gl_kdrq"), f);
    AddKeywordCondition(t, {QStringLiteral("gl.gl_djh"), QStringLiteral("gl.ghs_name"), QStringLiteral("k.kh_jm"), QStringLiteral("gl.ghs_sn")},
                        f.customer);
    t.sql += QStringLiteral(" order by gl.id");
    return t;
}

SqlText CustomerBalancesSql(const CustomerAccountsFilter& f)
{
    const Period p = f.period();
    // The documents' sums beside the ledger's figures of the same period:
    // what a customer owes is the ledger's, never the documents'. Returns
    // show as the amounts taken back (stored negative), taken off the sales
    // for the total, as on the supplier's side.
    const LedgerFiguresJoin ledger = LedgerFiguresOfPartners(QStringLiteral("kh"), p.from, p.to, QStringLiteral("k.kh_sn"));
    // The customer table leads and the document sums are left-joined, so a customer without
    // documents still gets a row. Sales and returns are summed per customer before the join;
    // joined row by row they would multiply each other. Returns are made positive, then
    // subtracted: sales of 100 and a stored return of -30 give thje 30 and hjje 70. The outer
    // select exists because hjje is computed from the aliases xsje and thje.
    SqlText t{QStringLiteral("select kh_sn, kh_name, xsje, thje, xsje-thje as hjje, qcje, ysje, ssje, qkje "
                             "from (select k.id, k.kh_sn, k.kh_name, coalesce(s.xsje, 0) as xsje, "
                             "coalesce(t.thje, 0) as thje, %1 as qcje, %2 as ysje, %3 as ssje, %4 as qkje from kzm_khxx k "
                             "left join (select kh_sn, sum(ls_yfje) as xsje from kzm_lsxsd "
                             "where ls_xsrq>=? and ls_xsrq<=? group by kh_sn) s on s.kh_sn=k.kh_sn "
                             "left join (select kh_sn, -sum(th_yfje) as thje from kzm_xsthd "
                             "where th_xsrq>=? and th_xsrq<=? group by kh_sn) t on t.kh_sn=k.kh_sn%5 where 1=1")
                  .arg(ledger.opening, ledger.due, ledger.paid, ledger.closing, ledger.joins),
              {p.from, p.endText(), p.from, p.endText()}};
    // The ledger's joins stand after both document joins in the text, so their values follow the
    // four dates and precede the customer text.
    t.params += ledger.params;
    AddKeywordCondition(t, {QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm")}, f.customer);
    // The bracket closes only after the customer condition, which needs the alias k inside it. id
    // is carried along just for this sort.
    t.sql += QStringLiteral(") b order by b.id");
    return t;
}

SqlText CustomerReceiptsSql(const CustomerAccountsFilter& f)
{
    // Every ledger row that took money off in the period: what was received
    // on a sale when it was posted, what a return refunded (negative), a
    // receipt spread over documents and a register receipt, each with its
    // whole amount, so that the list adds up to the money of the balances.
    const Period p = f.period();
    const SqlText rows = LedgerRowsSql(QStringLiteral("kh"), p.from, p.to);
    // h and t are joined only for their own ledger kind, so a row never picks up a header of the
    // other kind by its number. Whichever is found supplies the warehouse; other kinds show an
    // empty one. Rows with sfje 0 drop out, such as a sale on which nothing was received.
    SqlText t{QStringLiteral("select y.djh, y.rq, case y.k_djlx when 'XS' then case when h.ls_note='商品换货：' "
                             "then '销售换货' else '商品销售' end when 'XT' then '顾客退货' when 'KF' then '收款单收款' "
                             "when 'SK' then '收款登记' else y.k_djtxt end as fktype, y.sfje, y.yfje, y.dnote, "
                             "y.k_ghskh as kh_sn, k.kh_name, k.kh_jm, u.u_name, y.a_name, "
                             "coalesce(c.ck_name, '') as ck_name from (") +
                  rows.sql +
                  QStringLiteral(") y left join kzm_khxx k on k.kh_sn=y.k_ghskh left join kzm_user u on u.u_sn=y.u_sn "
                                 "left join kzm_lsxsd h on y.k_djlx='XS' and h.gl_djh=y.djh "
                                 "left join kzm_xsthd t on y.k_djlx='XT' and t.gl_djh=y.djh "
                                 "left join kzm_ckxx c on c.ck_sn=coalesce(h.ck_sn, t.ck_sn) where y.sfje<>0"),
              rows.params};
    // The nested ledger rows come earlier in the text, so these values go after theirs.
    AddKeywordCondition(t, {QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm")}, f.customer);
    t.sql += QStringLiteral(" order by y.djh, y.id");
    return t;
}

SqlText CustomerEventsSql(const CustomerAccountsFilter& f)
{
    const Period p = f.period();
    // The register entries, which reach no document: amounts made due (the
    // opening receivable among them) and money received.
    const SqlText rows = LedgerRowsSql(QStringLiteral("kh"), p.from, p.to);
    // Only the kinds YS and SK are kept, since sales and returns come from their own tables in the
    // union below and would otherwise be listed twice. A YS row whose qcje is not 0 is shown as
    // the opening receivable.
    SqlText entries{QStringLiteral("select y.djh, y.rq, case when y.k_djlx='SK' then '收款登记' "
                                   "when y.qcje<>0 then '期初应收' else '应收款登记' end as fktype, "
                                   "y.yfje, y.sfje, 0 as yhje, 0 as wfje, y.dnote, y.k_ghskh as kh_sn, k.kh_name, "
                                   "k.kh_jm, u.u_name, y.a_name, '' as ck_name from (") +
                        rows.sql +
                        QStringLiteral(") y left join kzm_khxx k on k.kh_sn=y.k_ghskh "
                                       "left join kzm_user u on u.u_sn=y.u_sn where y.k_djlx in ('YS', 'SK')"),
                        rows.params};
    AddKeywordCondition(entries, {QStringLiteral("k.kh_name"), QStringLiteral("k.kh_jm")}, f.customer);
    // A kzm_khfk row without an amount is left out unless it is the opening receivable; one with
    // an empty gl_djh is shown as spread automatically, otherwise as received for a document. For
    // a sale yfje is the due before discount: ls_yfje 90, ls_yhje 10 and ls_sfje 50 give yfje 100
    // and wfje 40.
    return UnionByNumber(
        {AccountsBranch(QStringLiteral("select h.kf_sn as djh, h.kf_fkrq as rq, case when h.kf_fkfs='期初应收' then '期初应收' "
                                       "when coalesce(h.gl_djh, '')='' then '收款自动分配' else '对单据收款' end as fktype, "
                                       "0 as yfje, h.kf_je as sfje, 0 as yhje, 0 as wfje, h.kf_note as dnote") +
                            kAccountsNames + QStringLiteral(", '' as ck_name"),
                        QStringLiteral(" from kzm_khfk h"), QStringLiteral("h.kf_fkrq"),
                        QStringLiteral(" and ((h.kf_je is not null and h.kf_je<>0) or h.kf_fkfs='期初应收')"), f),
         AccountsBranch(QStringLiteral("select h.gl_djh as djh, h.ls_xsrq as rq, '商品销售' as fktype, "
                                       "h.ls_yfje+coalesce(h.ls_yhje, 0) as yfje, h.ls_sfje as sfje, coalesce(h.ls_yhje, 0) as yhje, "
                                       "h.ls_yfje-h.ls_sfje as wfje, h.ls_note as dnote") +
                            kAccountsNames + QStringLiteral(", c.ck_name"),
                        QStringLiteral(" from kzm_lsxsd h left join kzm_ckxx c on c.ck_sn=h.ck_sn"),
                        QStringLiteral("h.ls_xsrq"), {}, f),
         AccountsBranch(QStringLiteral("select h.gl_djh as djh, h.th_xsrq as rq, '销售退货' as fktype, h.th_yfje as yfje, "
                                       "h.th_sfje as sfje, 0 as yhje, h.th_yfje-h.th_sfje as wfje, h.th_note as dnote") +
                            kAccountsNames + QStringLiteral(", c.ck_name"),
                        QStringLiteral(" from kzm_xsthd h left join kzm_ckxx c on c.ck_sn=h.ck_sn"),
                        QStringLiteral("h.th_xsrq"), {}, f),
         entries});
}

QString NoGroupLabel(CustomerGroup by)
{
    // ConsumptionByGroupSql shows this text as khtype and CustomersOfGroupSql compares its
    // argument with it, so both have to take it from here.
    return by == CustomerGroup::Type ? QStringLiteral("无类型") : QStringLiteral("无地区");
}

SqlText ConsumptionByGroupSql(const CustomerAccountsFilter& f, CustomerGroup by, const QString& groupText)
{
    // Null and empty names are folded together, so that they form one group. The search runs on
    // this folded column, so typing the label itself does not find the nameless group.
    const QString column = QStringLiteral("coalesce(%1, '')").arg(GroupColumn(by));
    SqlText t{QStringLiteral(" from kzm_goodslist gl join kzm_khxx k on k.kh_sn=gl.ghs_sn where gl.gl_flag in ('xs', 'xt')"), {}};
    AddAccountsPeriod(t, QStringLiteral("gl.gl_kdrq"), f);
    AddKeywordCondition(t, {column}, groupText);
    // The inner select names the folded column grp, so that the outer one can group by it and swap
    // the empty name for the label.
    t.sql = QStringLiteral("select case when grp='' then ? else grp end as khtype, sum(xssl) as xssl, sum(xsje) as xsje, "
                           "sum(xslr) as xslr from (select ") +
            column + QStringLiteral(" as grp, gl.gl_sl as xssl, gl.gl_zje as xsje, gl.gl_lr as xslr") + t.sql +
            QStringLiteral(") r group by grp order by grp");
    // The label's placeholder stands in the outer select list, ahead of the others, so its value
    // must go to the front.
    t.params.prepend(NoGroupLabel(by));
    return t;
}

SqlText CustomersOfGroupSql(const CustomerAccountsFilter& f, CustomerGroup by, const QString& groupLabel)
{
    // groupLabel is the khtype of a row, so the label of the nameless group must not be compared
    // as if it were a name. This condition precedes the period in the text, and so does its value.
    SqlText t{QStringLiteral(" from kzm_goodslist gl join kzm_khxx k on k.kh_sn=gl.ghs_sn where gl.gl_flag in ('xs', 'xt') "
                             "and coalesce(%1, '')=?")
                  .arg(GroupColumn(by)),
              {groupLabel == NoGroupLabel(by) ? QString() : groupLabel}};
    AddAccountsPeriod(t, QStringLiteral("gl.gl_kdrq"), f);
    t.sql = QStringLiteral("select k.kh_sn, k.kh_name, ") + kAccountsMeasures + t.sql +
            QStringLiteral(" group by k.kh_sn, k.kh_name order by k.kh_sn");
    return t;
}

Outcome<int> ChurnDays(const QString& typed)
{
    const QString s = typed.trimmed();
    bool ok = false;
    const int days = s.toInt(&ok);
    // toInt() alone would accept a sign, as in "+30"; the digit test refuses it. The length limit
    // also refuses "00030", while "0030" passes as 30.
    const bool digitsOnly = !s.isEmpty() && s.size() <= 4 &&
                            std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!ok || !digitsOnly || days < 1 || days > 9999)
        return Outcome<int>::Refused(QStringLiteral("请输入1到9999之间的整数天数！"));
    return days;
}

QDate ChurnCutoff(int days, const QDate& today)
{
    // 30 days counted back from the 31st of a month give the 1st, and business on that day still
    // counts as recent.
    return today.addDays(-days);
}

SqlText ChurnedCustomersSql(const QDate& cutoff)
{
    // The newest row decides, sale or return alike: one row on or after the cut-off keeps the
    // customer off the list. Dates compare as text, so a row of the cut-off day is not below it,
    // with or without a time. The sums cover the customer's whole journal, not a period. The inner
    // join leaves out customers who have no consumption rows.
    return {QStringLiteral("select k.kh_sn, k.kh_name, k.kh_lxr, k.kh_tele, k.kt_name, k.z_name, ") + kAccountsMeasures +
                QStringLiteral(" from kzm_goodslist gl join kzm_khxx k on k.kh_sn=gl.ghs_sn "
                               "where gl.gl_flag in ('xs', 'xt') "
                               "group by k.kh_sn, k.kh_name, k.kh_lxr, k.kh_tele, k.kt_name, k.z_name "
                               "having max(gl.gl_kdrq)<? order by k.kh_sn"),
            {cutoff.toString(kAccountsDay)}};
}

SqlText ChurnHistorySql(const QString& customerSn, const QDate& cutoff)
{
    // Pass the same cut-off as to ChurnedCustomersSql, or the lines will not match the sums shown
    // there. The order follows the journal id, not the date.
    return {kAccountsLineColumns + QStringLiteral(" from kzm_goodslist gl where gl.gl_flag in ('xs', 'xt') and gl.ghs_sn=? "
                                                  "and gl.gl_kdrq<? order by gl.id desc"),
            {customerSn, cutoff.toString(kAccountsDay)}};
}

} // namespace sales
