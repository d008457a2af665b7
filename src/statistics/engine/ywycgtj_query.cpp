/*
 * Builds the purchase statistics by staff member: a list of documents and payments, the lines of
 * one document, the journal rows and their summary per goods. The document list joins purchases,
 * returns and supplier payments into one set of columns and filters the result as a whole. The
 * journal rows and the goods summary share one where clause, so both cover the same rows. Each
 * function returns text with its values in placeholder order and runs nothing.
 */
#include "statistics/engine/ywycgtj_query.h"

#include "statistics/engine/spcgtj_query.h"
#include "statistics/engine/statsql.h"

#include "masterdata/engine/posteddocs.h"
#include "statistics/engine/namespace.h"

namespace statistics {

namespace {

// One select of the document union: the header `table` (alias h) with its
// supplier, handler and warehouse left-joined, so a missing row only empties
// a name.
QString StaffPurchaseHeaderSelect(const QString& table, const QString& number, const QString& date, const QString& due,
                                  const QString& paid, const QString& kind, const QString& note)
{
    // Table, column names and kind are put in as text, the kind between quotes, so they must be
    // constants; only the two dates are bound. The union matches columns by position, so a change
    // in this list must be repeated in the payment select of StaffPurchaseDocumentsSql.
    return QStringLiteral("select h.%2 as djh, h.ghs_sn, h.ck_sn, h.%3 as rq, h.%4 as yfje, h.%5 as sfje, "
                          "'%6' as zflx, h.u_sn, h.%7 as dnote, h.a_name, coalesce(s.ghs_name, '') as ghs_name, "
                          "coalesce(s.ghs_jm, '') as ghs_jm, coalesce(u.u_name, '') as u_name, "
                          "coalesce(c.ck_name, '') as ck_name "
                          "from %1 h left join kzm_ghsxx s on s.ghs_sn=h.ghs_sn left join kzm_user u on u.u_sn=h.u_sn "
                          "left join kzm_ckxx c on c.ck_sn=h.ck_sn where h.%3>=? and h.%3<=?")
        .arg(table, number, date, due, paid, kind, note);
}

// The journal's purchase and return rows of the journal tab and the summary.
SqlText StaffPurchaseJournalWhere(const StaffPurchaseFilter& f)
{
    // Starts at " from", so callers add only a select list in front, and must use the alias gl.
    SqlText t{QStringLiteral(" from kzm_goodslist gl where gl.gl_flag in ('cj', 'ct') and gl.gl_djh<>'' "
                             "and gl.gl_kdrq>=? and gl.gl_kdrq<=?"),
              {f.period.from, f.period.endText()}};
    AddEqualCondition(t, QStringLiteral("gl.u_name"), f.staffName);
    AddEqualCondition(t, QStringLiteral("gl.ghs_sn"), f.supplierCode);
    // Tests the same column as the staff name above; when both are set and differ, no row is left.
    AddEqualCondition(t, QStringLiteral("gl.u_name"), f.conditions.handlerName);
    AddEqualCondition(t, QStringLiteral("gl.ck_sn"), f.conditions.warehouseCode);
    if (f.conditions.documentKind == QStringLiteral("进货单")) t.sql += QStringLiteral(" and gl.gl_flag='cj'");
    else if (f.conditions.documentKind == QStringLiteral("退货单")) t.sql += QStringLiteral(" and gl.gl_flag='ct'");
    return t;
}

} // namespace

SqlText StaffPurchaseDocumentsSql(const StaffPurchaseFilter& f)
{
    const QString from = f.period.from, to = f.period.endText();
    SqlText t;
    // Payments have no warehouse and no separate due and paid columns, so the sign of gf_fkje
    // decides: 80 gives yfje 0 and sfje 80, -50 gives yfje 50 and sfje 0, and zero is left out.
    // Plain union also merges rows that are equal in every column.
    t.sql = QStringLiteral("select * from (") +
            StaffPurchaseHeaderSelect(QStringLiteral("kzm_jhd"), QStringLiteral("j_sn"), QStringLiteral("j_jhrq"),
                                      QStringLiteral("j_yfje"), QStringLiteral("j_sfje"), QStringLiteral("采购进货"),
                                      QStringLiteral("j_note")) +
            QStringLiteral(" union ") +
            StaffPurchaseHeaderSelect(QStringLiteral("kzm_thd"), QStringLiteral("gl_djh"), QStringLiteral("th_thrq"),
                                      QStringLiteral("th_yfje"), QStringLiteral("th_sfje"), QStringLiteral("采购退货"),
                                      QStringLiteral("th_note")) +
            QStringLiteral(" union "
                           "select p.gf_sn as djh, p.ghs_sn, '' as ck_sn, p.gf_fkrq as rq, "
                           "case when p.gf_fkje<0 then -p.gf_fkje else 0 end as yfje, "
                           "case when p.gf_fkje>0 then p.gf_fkje else 0 end as sfje, p.gf_fkfs as zflx, p.u_sn, "
                           "p.gf_note as dnote, p.a_name, coalesce(s.ghs_name, '') as ghs_name, "
                           "coalesce(s.ghs_jm, '') as ghs_jm, coalesce(u.u_name, '') as u_name, '' as ck_name "
                           "from kzm_ghsfk p left join kzm_ghsxx s on s.ghs_sn=p.ghs_sn "
                           "left join kzm_user u on u.u_sn=p.u_sn where p.gf_fkje<>0 and p.gf_fkrq>=? and p.gf_fkrq<=?"
                           ") d where 1=1");
    // One pair of dates for each of the three selects; these must come before the values of the
    // outer conditions.
    t.params = {from, to, from, to, from, to};
    AddEqualCondition(t, QStringLiteral("d.u_name"), f.staffName);
    AddEqualCondition(t, QStringLiteral("d.ghs_sn"), f.supplierCode);
    AddEqualCondition(t, QStringLiteral("d.u_name"), f.conditions.handlerName);
    // Payments carry an empty ck_sn, so choosing a warehouse removes them from the list.
    AddEqualCondition(t, QStringLiteral("d.ck_sn"), f.conditions.warehouseCode);
    // Kinds are told apart by the first two characters of the number, because zflx holds the
    // payment's own gf_fkfs text on payment rows and cannot identify them.
    AddKindPrefixCondition(t, QStringLiteral("d.djh"), f.conditions.documentKind,
                           {{QStringLiteral("进货单"), QStringLiteral("CJ")},
                            {QStringLiteral("退货单"), QStringLiteral("CT")},
                            {QStringLiteral("付款单"), QStringLiteral("GF")}});
    t.sql += QStringLiteral(" order by d.rq desc, d.djh desc");
    return t;
}

SqlText StaffPurchaseDocumentLinesSql(const QString& docNo)
{
    // The number's first two characters choose the line table and its column names; the number
    // itself is bound. Any other prefix, GF payments included, returns an empty statement, so a
    // caller must check for that before running it.
    const QString prefix = docNo.left(2);
    QString table, number, qty, price, amount;
    if (prefix == QStringLiteral("CJ")) {
        table = QStringLiteral("kzm_jhsp"), number = QStringLiteral("j_sn");
        qty = QStringLiteral("jh_sl"), price = QStringLiteral("jh_dj"), amount = QStringLiteral("jh_zje");
    } else if (prefix == QStringLiteral("CT")) {
        table = QStringLiteral("kzm_thsp"), number = QStringLiteral("gl_djh");
        qty = QStringLiteral("th_sl"), price = QStringLiteral("th_dj"), amount = QStringLiteral("th_zje");
    } else {
        return {};
    }
    // The left join keeps a line whose goods are no longer in the master, with its name, unit and
    // specification null.
    return {QStringLiteral("select l.g_sn, l.%3 as sl, l.%4 as dj, l.%5 as zje, g.g_name, g.dw_name, g.gg_name, g.color_name "
                           "from %1 l left join kzm_goods g on g.g_sn=l.g_sn where l.%2=? order by l.id")
                .arg(table, number, qty, price, amount),
            {docNo}};
}

SqlText StaffPurchaseJournalSql(const StaffPurchaseFilter& f)
{
    SqlText t = StaffPurchaseJournalWhere(f);
    // The right side is built from the old t.sql before the assignment replaces it. The select
    // list must hold no question mark, since the parameters still belong to the where clause
    // alone. Rows run oldest first, with id settling equal dates, the reverse of the document
    // list.
    t.sql = QStringLiteral("select gl.gl_djh, gl.gl_kdrq, gl.g_sn, gl.g_name, gl.ck_name, gl.ck_sn, gl.dw_name, gl.gg_name, "
                           "gl.color_name, gl.u_name, gl.gl_sl, gl.gl_dj, gl.gl_zje, gl.ghs_name, ") +
            JournalChargedPrice(QStringLiteral("gl")) +
            t.sql + QStringLiteral(" order by gl.gl_kdrq, gl.id");
    return t;
}

SqlText StaffPurchaseGoodsSql(const StaffPurchaseFilter& f)
{
    // Hands over the clause with its bound values, so a condition added to
    // StaffPurchaseJournalWhere reaches this summary as well as the journal rows.
    return PurchaseGoodsSummaryOver(StaffPurchaseJournalWhere(f));
}

} // namespace statistics
