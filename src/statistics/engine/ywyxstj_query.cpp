/*
 * Builds the SQL text and bound values for the staff sales lists and the commission figures;
 * nothing here runs a statement. The document list joins sale and return headers to their
 * kzm_goodslist rows and unions them with the receipts, while the goods and line lists start from
 * one shared journal condition. The performance and customer statements sum the header tables
 * instead. Values meet their question marks by position, so parameters have to be added in the
 * order in which the placeholders stand in the finished text.
 */
#include "statistics/engine/ywyxstj_query.h"

#include "statistics/engine/statsql.h"

#include "masterdata/engine/posteddocs.h"
#include "statistics/engine/namespace.h"

namespace statistics {

namespace {

// One document select of the union: the journal's rows of `flag` grouped by
// the header's number (alias h, its number gl_djh).
QString StaffSalesDocumentSelect(const QString& table, const QString& flag, const QString& due, const QString& paid,
                                 const QString& kind, const QString& note)
{
    // The caller binds two values, the period's start and end. The inner join drops a header
    // without a journal row of the flag in the period. Header columns outside an aggregate must be
    // grouped, so %8 lists the columns used inside `due`; a change to `due` needs the same change
    // there.
    return QStringLiteral("select gl.gl_djh as djh, max(gl.ghs_sn) as khsn, max(gl.ghs_name) as khname, "
                          "max(gl.gl_kdrq) as rq, %3 as yfje, h.%4 as sfje, sum(gl.gl_lr) as lr, %7 as lrl, "
                          "'%5' as fktype, max(gl.u_name) as uname, h.%6 as dnote, max(gl.a_name) as aname, "
                          "max(gl.ck_name) as ckname "
                          "from kzm_goodslist gl join %1 h on h.gl_djh=gl.gl_djh "
                          "where gl.gl_flag='%2' and gl.gl_kdrq>=? and gl.gl_kdrq<=? "
                          "group by gl.gl_djh, h.%4, h.%6%8")
        .arg(table, flag, due, paid, kind, note, Percent(QStringLiteral("sum(gl.gl_lr)"), due),
             table == QStringLiteral("kzm_lsxsd") ? QStringLiteral(", h.ls_yfje, h.ls_yhje") : QStringLiteral(", h.th_yfje"));
}

// The journal's sale and return rows in the period, by the member when chosen.
SqlText StaffSalesJournalWhere(const StaffSalesFilter& f)
{
    // The text starts at " where" so that callers can append conditions and then put a select in
    // front. The bindings stay in order only while that select holds no placeholder.
    SqlText t{QStringLiteral(" where gl.gl_flag in ('xs', 'xt') and gl.gl_kdrq>=? and gl.gl_kdrq<=?"),
              {f.period.from, f.period.endText()}};
    AddEqualCondition(t, QStringLiteral("gl.u_name"), f.staffName);
    return t;
}

} // namespace

SqlText StaffSalesDocumentsSql(const StaffSalesFilter& f, bool byStaff)
{
    const QString from = f.period.from, to = f.period.endText();
    SqlText t;
    // A null ls_yhje counts as 0; 95 receivable with 5 written off gives yfje 100. A receipt
    // stored as -50 becomes yfje 50 and sfje 0, one of 80 becomes yfje 0 and sfje 80. The closing
    // where 1=1 gives the conditions below a clause to extend.
    t.sql = QStringLiteral("select * from (") +
            StaffSalesDocumentSelect(QStringLiteral("kzm_lsxsd"), QStringLiteral("xs"),
                                     QStringLiteral("(h.ls_yfje+coalesce(h.ls_yhje, 0))"), QStringLiteral("ls_sfje"),
                                     QStringLiteral("销售付款"), QStringLiteral("ls_note")) +
            QStringLiteral(" union all ") +
            StaffSalesDocumentSelect(QStringLiteral("kzm_xsthd"), QStringLiteral("xt"), QStringLiteral("h.th_yfje"),
                                     QStringLiteral("th_sfje"), QStringLiteral("退货支出"), QStringLiteral("th_note")) +
            QStringLiteral(" union all "
                           "select r.kf_sn as djh, r.kh_sn as khsn, coalesce(k.kh_name, '') as khname, r.kf_fkrq as rq, "
                           "case when r.kf_fkje<0 then -r.kf_fkje else 0 end as yfje, "
                           "case when r.kf_fkje>0 then r.kf_fkje else 0 end as sfje, 0 as lr, 0 as lrl, "
                           "r.kf_fkfs as fktype, coalesce(u.u_name, '') as uname, r.kf_note as dnote, r.a_name as aname, "
                           "'' as ckname "
                           "from kzm_khfk r left join kzm_khxx k on k.kh_sn=r.kh_sn left join kzm_user u on u.u_sn=r.u_sn "
                           "where r.kf_fkrq>=? and r.kf_fkrq<=?"
                           ") d where 1=1");
    // One pair of dates per branch of the union, ahead of the values for the outer conditions.
    t.params = {from, to, from, to, from, to};
    AddEqualCondition(t, QStringLiteral("d.uname"), f.staffName);
    AddEqualCondition(t, QStringLiteral("d.khsn"), f.customerCode);
    // Receipts carry an empty ckname, so choosing a warehouse removes them from the list.
    AddEqualCondition(t, QStringLiteral("d.ckname"), f.conditions.warehouseName);
    AddKindPrefixCondition(t, QStringLiteral("d.djh"), f.conditions.documentKind,
                           {{QStringLiteral("销售单"), QStringLiteral("XS")},
                            {QStringLiteral("退货单"), QStringLiteral("XT")},
                            {QStringLiteral("付款单"), QStringLiteral("KF")}});
    t.sql += byStaff ? QStringLiteral(" order by d.uname, d.rq desc, d.djh desc") : QStringLiteral(" order by d.rq desc, d.djh desc");
    return t;
}

SqlText StaffSalesDocumentLinesSql(const QString& docNo)
{
    const QString prefix = docNo.left(2);
    QString table, column;
    // Table and column prefix are fixed words chosen together, so docNo is the only outside value
    // and is bound. Any other start, KF or an empty number included, returns a SqlText without
    // text or values.
    if (prefix == QStringLiteral("XS")) table = QStringLiteral("kzm_lsxssp"), column = QStringLiteral("ls");
    else if (prefix == QStringLiteral("XT")) table = QStringLiteral("kzm_xsthsp"), column = QStringLiteral("th");
    else return {};
    // The left join keeps a line whose goods row is gone, with null names.
    return {QStringLiteral("select l.g_sn, l.%2_sl as sl, l.%2_dj as dj, l.%2_zje as zje, g.g_name, g.dw_name, g.gg_name, "
                           "g.color_name from %1 l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id")
                .arg(table, column),
            {docNo}};
}

SqlText StaffSalesGoodsSql(const StaffSalesFilter& f)
{
    SqlText t = StaffSalesJournalWhere(f);
    // The journal is summed per code before the join, so the goods columns need no grouping. The
    // inner join leaves out codes that have no kzm_goods row.
    t.sql = QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_bz, g.g_kc, "
                           "x.sl, x.zje, x.lr from kzm_goods g join (select gl.g_sn, sum(gl.gl_sl) as sl, "
                           "sum(gl.gl_zje) as zje, sum(gl.gl_lr) as lr from kzm_goodslist gl") +
            t.sql + QStringLiteral(" group by gl.g_sn) x on x.g_sn=g.g_sn order by g.g_sn");
    return t;
}

SqlText StaffSalesGoodsHistorySql(const QString& goodsCode)
{
    return {QStringLiteral("select gl.gl_djh, gl.gl_kdrq, gl.dw_name, gl.gl_dj, gl.gl_sl, gl.gl_zje, gl.gl_lr, gl.gg_name, "
                           "gl.color_name, gl.ghs_name, ") + JournalChargedPrice(QStringLiteral("gl")) +
                QStringLiteral(" from kzm_goodslist gl where gl.g_sn=? and gl.gl_flag in ('xs', 'xt') "
                           "order by gl.gl_djh, gl.id"),
            {goodsCode}};
}

SqlText StaffSalesLinesSql(const StaffSalesFilter& f)
{
    SqlText t = StaffSalesJournalWhere(f);
    AddEqualCondition(t, QStringLiteral("gl.ghs_sn"), f.customerCode);
    AddEqualCondition(t, QStringLiteral("gl.ck_name"), f.conditions.warehouseName);
    // "付款单" matches neither branch and adds no condition, so sales and returns are then both
    // listed.
    if (f.conditions.documentKind == QStringLiteral("销售单")) t.sql += QStringLiteral(" and gl.gl_flag='xs'");
    else if (f.conditions.documentKind == QStringLiteral("退货单")) t.sql += QStringLiteral(" and gl.gl_flag='xt'");
    t.sql = QStringLiteral("select gl.g_sn, gl.g_name, gl.gl_djh, gl.gl_kdrq, gl.dw_name, gl.gl_dj, gl.gl_sl, gl.gl_zje, "
                           "gl.gl_lr, gl.gg_name, gl.color_name, gl.ghs_name, ") +
            Percent(QStringLiteral("gl.gl_lr"), QStringLiteral("gl.gl_zje")) + QStringLiteral(" as lrl, ") +
            JournalChargedPrice(QStringLiteral("gl")) + QStringLiteral(" from kzm_goodslist gl") +
            t.sql + QStringLiteral(" order by gl.gl_kdrq desc, gl.gl_djh");
    return t;
}

SqlText StaffPerformanceSql(const Period& period, const QString& staffCode)
{
    const QString from = period.from, to = period.endText();
    // Received: at the sale, less the refunds (stored negative), plus the receipts as stored.
    const QString received = QStringLiteral("(coalesce(a.xssfje, 0)+coalesce(b.thsfje, 0)+coalesce(c.khfkje, 0))");
    // Both expressions need their outer parentheses because they are pasted into %1-%2 and
    // %2*rate. Subquery b negates th_yfje, so thje is subtracted, while thsfje keeps its stored
    // sign and is added.
    const QString net = QStringLiteral("(coalesce(a.yfje, 0)-coalesce(b.thje, 0))");
    // Each table is summed per u_sn before joining; with raw rows, three sales and two receipts
    // would count each sale twice. Left joins keep members without documents, at 0. Example: sales
    // of 1000 with 600 taken, a return stored as -200 with -50 refunded and receipts of 100 give
    // hjje 800, sfje 650 and wfje 150; a rate of 2 makes tcje 13.
    SqlText t{QStringLiteral("select u.u_sn, u.u_name, coalesce(a.yfje, 0) as yfje, coalesce(b.thje, 0) as thje, "
                             "%1 as hjje, %2 as sfje, %1-%2 as wfje, coalesce(u.u_tc, 0) as u_tc, "
                             "round(%2*coalesce(u.u_tc, 0)/100.0, 4) as tcje "
                             "from kzm_user u "
                             "left join (select u_sn, sum(ls_yfje) as yfje, sum(ls_sfje) as xssfje from kzm_lsxsd "
                             "where ls_xsrq>=? and ls_xsrq<=? group by u_sn) a on a.u_sn=u.u_sn "
                             "left join (select u_sn, -sum(th_yfje) as thje, sum(th_sfje) as thsfje from kzm_xsthd "
                             "where th_xsrq>=? and th_xsrq<=? group by u_sn) b on b.u_sn=u.u_sn "
                             "left join (select u_sn, sum(kf_fkje) as khfkje from kzm_khfk "
                             "where kf_fkrq>=? and kf_fkrq<=? group by u_sn) c on c.u_sn=u.u_sn "
                             "where coalesce(u.u_name, '')<>''")
                  .arg(net, received),
              {from, to, from, to, from, to}};
    AddEqualCondition(t, QStringLiteral("u.u_sn"), staffCode);
    t.sql += QStringLiteral(" order by u.u_sn");
    return t;
}

SqlText StaffCustomerBreakdownSql(const Period& period, const QString& staffCode)
{
    const QString from = period.from, to = period.endText();
    const QString returned = QStringLiteral("coalesce(b.thje, 0)");
    const QString received = QStringLiteral("(a.xssfje+coalesce(b.thsfje, 0))");
    // The sales subquery drives the list, so a customer with only returns in the period gets no
    // row. Sales of 500 with 300 taken and a return stored as -100 with -40 refunded give hjje
    // 400, sfje 260 and wfje 140. Receipts from kzm_khfk are not read, so these wfje need not add
    // up to the member's figure in StaffPerformanceSql. An empty staffCode is compared as it is
    // and does not mean everybody.
    return {QStringLiteral("select a.kh_sn, coalesce(k.kh_name, '') as kh_name, a.yfje, %1 as thje, a.yfje-%1 as hjje, "
                           "%2 as sfje, a.yfje-%1-%2 as wfje "
                           "from (select kh_sn, sum(ls_yfje) as yfje, sum(ls_sfje) as xssfje from kzm_lsxsd "
                           "where u_sn=? and ls_xsrq>=? and ls_xsrq<=? group by kh_sn) a "
                           "left join (select kh_sn, -sum(th_yfje) as thje, sum(th_sfje) as thsfje from kzm_xsthd "
                           "where u_sn=? and th_xsrq>=? and th_xsrq<=? group by kh_sn) b on b.kh_sn=a.kh_sn "
                           "left join kzm_khxx k on k.kh_sn=a.kh_sn order by a.kh_sn")
                .arg(returned, received),
            {staffCode, from, to, staffCode, from, to}};
}

} // namespace statistics
