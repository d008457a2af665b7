/*
 * Builds the SQL texts for lists of lent goods and for lending documents, and reads what the
 * printed lending form needs. The lists by line, customer and goods share one set of joins and one
 * set of filter conditions, so the same filter selects from the same lines in each. Values travel
 * as bound parameters beside the text, and their order must follow the placeholders from left to
 * right. SavedLendingPrintout and LendingReportVariables run their queries themselves: the first
 * turns a document number into the printout's fields, the second turns those fields into the
 * variables of the form.
 */
#include "daily/engine/khjhgl_query.h"

#include "core/comm.h"
#include "core/ledger.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/search.h"
#include "core/textutil.h"

#include "daily/engine/namespace.h"

namespace daily {

namespace {

// The joins of a listed lent line: goods, customer, warehouse, its stock row, handler.
const char* const kLentJoins =
    " from kzm_jhgl j join kzm_goods g on g.g_sn=j.g_sn join kzm_khxx c on c.kh_sn=j.kh_sn "
    "join kzm_ckxx w on w.ck_sn=j.ck_sn join kzm_kcsp s on s.g_sn=j.g_sn and s.ck_sn=j.ck_sn "
    "join kzm_user u on u.u_sn=j.u_sn where j.jh_flag='j'";

// Each condition opens with " and" because the shared joins already end in a where clause. Callers
// must add these before any group by or order by. The texts use the aliases j and c, so a
// statement without those two cannot take them.
void AddLentConditions(SqlText& s, const LentLineFilter& f)
{
    s.sql += QStringLiteral(" and j.jh_rq>=? and j.jh_rq<=?");
    s.params << f.from << f.to;
    // A picked customer code wins: the typed keyword is then ignored, even when it would match
    // somebody else.
    if (!f.customerCode.isEmpty()) {
        s.sql += QStringLiteral(" and j.kh_sn=?");
        s.params << f.customerCode;
    } else {
        // An empty keyword, or the word for all customers, adds nothing, so the list then covers
        // every customer that passes the joins. The coalesce turns a null short code into an empty
        // text for the comparison.
        const QString k = RegisterKeyword(f.customerKeyword);
        if (!k.isEmpty()) AddKeywordCondition(s, {QStringLiteral("c.kh_sn"), QStringLiteral("coalesce(c.kh_jm,'')"),
                                                  QStringLiteral("c.kh_name")},
                                              k);
    }
    if (!f.goodsCode.isEmpty()) {
        s.sql += QStringLiteral(" and j.g_sn=?");
        s.params << f.goodsCode;
    }
    if (!f.warehouse.isEmpty()) {
        s.sql += QStringLiteral(" and j.ck_sn=?");
        s.params << f.warehouse;
    }
    if (!f.handler.isEmpty()) {
        s.sql += QStringLiteral(" and j.u_sn=?");
        s.params << f.handler;
    }
    // Returns and conversions to a sale lower jh_sl on the lent line itself, so a line of 5
    // converted in full stands at 0 and drops out here. A quantity below 0 would still be listed.
    if (!f.includeSettled) s.sql += QStringLiteral(" and j.jh_sl<>0");
}

} // namespace

QString RegisterKeyword(const QString& typed)
{
    // Trimming comes first, so the word for all customers is recognised with spaces around it.
    // Only the exact word counts; a longer text containing it stays a keyword.
    const QString k = typed.trimmed();
    return k == QStringLiteral("全部客户") ? QString() : k;
}

SqlText LentLinesSql(const LentLineFilter& f)
{
    // The join to the stock table could give a lent line twice if its goods had two equal rows in
    // that warehouse; distinct folds such copies. Separate lent lines are never folded, since j.id
    // is among the columns. The value is worked out per line: 3 outstanding at a cost of 12.5
    // gives zje 37.5.
    SqlText s{QStringLiteral("select distinct j.id, j.kh_sn, c.kh_name, j.jh_rq, j.gl_djh, j.g_sn, g.g_name, g.gg_name, "
                             "g.g_sj, g.g_jj, s.kc_cbj, j.jh_sl, round(j.jh_sl*s.kc_cbj, 4) as zje, j.ck_sn, w.ck_name, "
                             "j.u_sn, u.u_name, j.a_name, j.jh_note") +
                  QLatin1String(kLentJoins),
              {}};
    AddLentConditions(s, f);
    // The order is by id and not by jh_rq, so a line entered later under an earlier date still
    // stands above the older entries.
    s.sql += QStringLiteral(" order by j.id desc");
    return s;
}

// Return rows hold jh_sl below 0, so the sign is turned for display: -2 at a price of 10 shows as
// 2 and 20. A null price makes the amount null, not 0. The left join keeps a return whose handler
// is no longer registered.
SqlText GoodsReturnsSql(const QString& goodsSn)
{
    return {QStringLiteral("select j.gl_djh, j.jh_rq, j.g_sn, g.g_name, g.dw_name, j.jh_dj, -j.jh_sl as sl, "
                           "round(-j.jh_sl*j.jh_dj, 4) as zje, u.u_name, j.a_name, j.jh_note from kzm_jhgl j "
                           "join kzm_goods g on g.g_sn=j.g_sn left join kzm_user u on u.u_sn=j.u_sn "
                           "where j.jh_flag='h' and j.g_sn=? order by j.id"),
            {goodsSn}};
}

SqlText LendingCustomersSql(const LentLineFilter& f)
{
    // What each customer owes is its ledger's balance as of today.
    const SqlText owed = LedgerBalanceColumn(QStringLiteral("kh"), QStringLiteral("x.khsn"), TodayText());
    // The balance column is worked out outside the grouped query, once per customer row, and
    // refers to it as x.khsn; the alias x and the column name must stay in step with that text.
    // Its placeholders come first in the statement, so its parameters start the list and the
    // filter's follow. A customer without a balance shows 0. The filter's period limits the lent
    // quantities, not the balance.
    SqlText s{QStringLiteral("select x.*, coalesce(") + owed.sql +
                  QStringLiteral(", 0) as khlwje from (select c.kh_sn as khsn, "
                                 "c.kh_name as khname, c.kh_lxr as khlxr, sum(j.jh_sl) as jhsl, "
                                 "round(sum(j.jh_sl*s.kc_cbj), 4) as jhje") +
                  QLatin1String(kLentJoins),
              owed.params};
    AddLentConditions(s, f);
    // The name and contact are grouped as well because they are selected without an aggregate. The
    // closing bracket ends the inner query opened in the select above.
    s.sql += QStringLiteral(" group by c.kh_sn, c.kh_name, c.kh_lxr) x order by x.khsn");
    return s;
}

// Quantities are added over all warehouses, customers and documents the filter lets through: 2
// lent from one warehouse and 3 from another give one row with 5. The goods keyword works in
// addition to the customer keyword of the filter, and its parameters must follow those of the
// filter.
SqlText LentGoodsSql(const LentLineFilter& f, const QString& goodsKeyword)
{
    SqlText s{QStringLiteral("select g.g_sn as gsn, g.g_name as gname, g.dw_name as dwname, g.gg_name as ggname, "
                             "g.color_name as colorname, sum(j.jh_sl) as jhsl") +
                  QLatin1String(kLentJoins),
              {}};
    AddLentConditions(s, f);
    AddKeywordCondition(s, {QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("coalesce(g.g_jm,'')"),
                            QStringLiteral("coalesce(g.gg_name,'')")},
                        goodsKeyword.trimmed());
    s.sql += QStringLiteral(" group by g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name order by g.g_sn");
    return s;
}

// Only the goods are joined, so a line whose stock row, warehouse or handler is missing still
// appears here although the register lists leave it out.
SqlText CustomerOutstandingSql(const QString& customerSn)
{
    return {QStringLiteral("select j.id, j.g_sn, j.jh_sl, g.g_name, g.dw_name, g.gg_name, g.color_name from kzm_jhgl j "
                           "join kzm_goods g on g.g_sn=j.g_sn where j.jh_flag='j' and j.jh_sl<>0 and j.kh_sn=? "
                           "order by j.id"),
            {customerSn}};
}

// Settled lines stay in the document with quantity 0, as there is no test on jh_sl. Joining
// nothing but the goods also lets in lines that have no customer, warehouse or handler yet.
SqlText LendingDocumentLinesSql(const QString& docNo)
{
    return {QStringLiteral("select j.id, j.g_sn, j.gl_djh, j.jh_sl, g.g_name, g.dw_name, g.gg_name, g.color_name, "
                           "j.a_name, g.g_jj from kzm_jhgl j join kzm_goods g on g.g_sn=j.g_sn "
                           "where j.gl_djh=? and j.jh_flag='j' order by j.id"),
            {docNo}};
}

// Saving puts the same customer, warehouse, handler, date and note on all lines of a document, so
// the first one can stand for the header. The left joins still give a row when one of these is
// gone from its table; its columns are then null.
SqlText LendingDocumentHeaderSql(const QString& docNo)
{
    return {QStringLiteral("select w.ck_name, j.jh_rq, j.jh_note, u.u_name, c.kh_name, c.kh_lxr, c.kh_tele, c.kh_address "
                           "from kzm_jhgl j left join kzm_ckxx w on w.ck_sn=j.ck_sn left join kzm_user u on u.u_sn=j.u_sn "
                           "left join kzm_khxx c on c.kh_sn=j.kh_sn where j.gl_djh=? and j.jh_flag='j' order by j.id "
                           "limit 1"),
            {docNo}};
}


// The stock quantity is not tested, so goods with 0 or less on hand are offered too. A null g_jy
// counts as not disabled. The class is compared for equality, so goods filed under another class
// code, a subclass included, are left out.
SqlText LendableGoodsSql(const QString& warehouse, const QString& classCode)
{
    SqlText s{QStringLiteral("select g.id, g.g_sn, g.g_jm, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc, s.kc_sl, "
                             "s.ck_sn from kzm_goods g join kzm_kcsp s on s.g_sn=g.g_sn where coalesce(g.g_jy, 0)=0 "
                             "and g.g_sn<>? and s.ck_sn=?"),
              {kDiscountGoodsSn, warehouse}};
    if (!classCode.isEmpty()) {
        s.sql += QStringLiteral(" and g.gc_sn=?");
        s.params << classCode;
    }
    s.sql += QStringLiteral(" order by g.g_sn");
    return s;
}

// The left join keeps a staged row whose goods are not found, with null names, so the operator can
// still see it.
SqlText StagedLendingSql(const QString& key)
{
    return {QStringLiteral("select t.*, g.g_name, g.dw_name, g.gg_name, g.color_name from kzm_tempspxf t "
                           "left join kzm_goods g on g.g_sn=t.g_sn where t.yl_djh=? order by t.id"),
            {key}};
}

LendingPrintout SavedLendingPrintout(const QString& docNo)
{
    Query q(QStringLiteral("SavedLending"));
    const SqlText s = LendingDocumentHeaderSql(docNo);
    q.setSql(s.sql, s.params);
    q.open();
    // A number without lent lines gives a printout with all fields empty, not an error.
    if (q.isEmpty()) return {};
    // The header statement does not select the customer's code, so it is read separately, with the
    // same condition and order to hit the same first line. The values are matched by position:
    // their order must stay that of the fields in LendingPrintout.
    return {QueryScalar(QStringLiteral("select kh_sn from kzm_jhgl where gl_djh=? and jh_flag='j' order by id limit 1"),
                        {docNo}),
            q.str(QStringLiteral("kh_name")),
            q.str(QStringLiteral("ck_name")),
            q.str(QStringLiteral("jh_rq")),
            q.str(QStringLiteral("jh_note")),
            q.str(QStringLiteral("u_name"))};
}

QHash<QString, QString> LendingReportVariables(const LendingPrintout& p)
{
    Query c(QStringLiteral("LendingCustomer"));
    // Contact, phone and address come from the customer's present record, so a reprint shows
    // today's values, while the names, date and note are those handed in. A code that is not found
    // leaves the three texts empty.
    c.setSql(QStringLiteral("select kh_lxr, kh_tele, kh_address from kzm_khxx where kh_sn=? order by id limit 1"),
             {p.customerCode});
    c.open();
    return {
        {QStringLiteral("comName"), CompanyName},
        {QStringLiteral("comTele"), CompanyPhone},
        {QStringLiteral("comAddress"), CompanyAddress},
        {QStringLiteral("khName"), p.customerName.trimmed()},
        {QStringLiteral("khLxr"), c.isEmpty() ? QString() : c.str(QStringLiteral("kh_lxr"))},
        {QStringLiteral("khTele"), c.isEmpty() ? QString() : c.str(QStringLiteral("kh_tele"))},
        {QStringLiteral("khAddress"), c.isEmpty() ? QString() : c.str(QStringLiteral("kh_address"))},
        {QStringLiteral("ckName"), p.warehouseName},
        {QStringLiteral("jhDate"), p.date},
        {QStringLiteral("Note"), p.note},
        {QStringLiteral("uName"), p.handlerName},
    };
}

} // namespace daily
