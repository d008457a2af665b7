/*
 * Builds the SQL text and bound parameters for the lists of requisitions and department returns;
 * only the print header query is run here. A list statement starts from a fixed select and takes
 * its conditions one after another, then its grouping or order. The placeholders are positional,
 * so each piece of text and its parameters must be added together and in the same order. The lists
 * over documents separate the two kinds by number prefix, while the detail list reads the journal
 * and separates them by its flag.
 */
#include "production/engine/bmly_query.h"

#include "core/period.h"
#include "core/query.h"
#include "core/search.h"
#include "production/engine/documentkinds.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

QString PrefixOf(DepartmentKind kind)
{
    return (kind == DepartmentKind::Return ? DepartmentReturnKind() : RequisitionKind()).prefix;
}

// The period conditions compare the upper bound with <=, so the last day is widened to its end
// here. A bare day compared as text sorts before the same day with a time behind it, and such rows
// would drop out.
QString DayEnd(const QString& day)
{
    return Period::endOfDay(day);
}

// Joins a condition with "and", so the statement must already have its where clause and the
// condition must hold text. Its parameters go to the end of the list, matching the place of its
// placeholders.
void Append(SqlText& s, const SqlText& condition)
{
    s.sql += QStringLiteral(" and ") + condition.sql;
    s.params += condition.params;
}

// The documents of the window's kind in the period, of the department.
void DocumentsOfPeriod(SqlText& s, const DepartmentQuery& q)
{
    // Opens the where clause, so it comes once per statement and before any Append. The select
    // must name kzm_bmlyd as h.
    s.sql += QStringLiteral(" where h.gl_djh like ? and h.ly_rq>=? and h.ly_rq<=?");
    s.params << LikeStartsWith(PrefixOf(q.kind)) << q.from << DayEnd(q.to);
    if (!q.dept.isEmpty()) {
        s.sql += QStringLiteral(" and h.de_sn=?");
        s.params << q.dept;
    }
}

// The alias g stands for kzm_goods in the summary but for the journal kzm_goodslist in the detail
// list; a keyword search over these columns needs all three in both tables.
const QString kGoodsKey[] = {QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"), QStringLiteral("g.g_jm")};

} // namespace

SqlText DepartmentLinesSql(const QString& docNo)
{
    return {QStringLiteral("select l.id, l.gl_djh, l.g_sn, l.ly_sl, l.ly_dj, l.ly_zje, l.ly_flag, l.a_name, g.g_name, "
                           "g.dw_name, g.gg_name, g.color_name from kzm_bmlysp l left join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.gl_djh=? order by l.id"),
            {docNo}};
}

SqlText DepartmentDocumentsSql(const DepartmentQuery& q)
{
    // The prefix is bound twice: first for the subselect, which then sums only this kind's lines,
    // and again by DocumentsOfPeriod for the headers. Summing per number before the join keeps one
    // row per header, so ly_zje is not repeated for each line.
    SqlText s{QStringLiteral("select h.id, h.gl_djh, h.ly_rq, s.zsl, h.ly_zje as zje, c.ck_name, d.de_name, u.u_name, "
                             "h.a_name, h.ly_note, h.ck_sn, h.de_sn, h.u_sn from kzm_bmlyd h "
                             "join (select gl_djh, sum(ly_sl) as zsl from kzm_bmlysp where gl_djh like ? group by gl_djh) s "
                             "on s.gl_djh=h.gl_djh left join kzm_ckxx c on c.ck_sn=h.ck_sn "
                             "left join kzm_dept d on d.de_sn=h.de_sn left join kzm_user u on u.u_sn=h.u_sn"),
              {LikeStartsWith(PrefixOf(q.kind))}};
    DocumentsOfPeriod(s, q);
    Append(s, KeywordCondition({QStringLiteral("h.gl_djh")}, q.keyword));
    s.sql += QStringLiteral(" order by h.id desc");
    return s;
}

SqlText DepartmentSummarySql(const DepartmentQuery& q)
{
    // The inner join on the header leaves out lines that are still being entered, as their number
    // has no header yet. The left joins keep lines whose goods or department record is gone, with
    // empty names.
    SqlText s{QStringLiteral("select h.de_sn, d.de_name, l.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, "
                             "sum(l.ly_sl) as zsl, sum(l.ly_zje) as zje from kzm_bmlysp l "
                             "join kzm_bmlyd h on h.gl_djh=l.gl_djh left join kzm_goods g on g.g_sn=l.g_sn "
                             "left join kzm_dept d on d.de_sn=h.de_sn"),
              {}};
    DocumentsOfPeriod(s, q);
    Append(s, KeywordCondition({kGoodsKey[0], kGoodsKey[1], kGoodsKey[2]}, q.keyword));
    s.sql += QStringLiteral(" group by h.de_sn, d.de_name, l.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs "
                            "order by h.de_sn, l.g_sn");
    return s;
}

SqlText DepartmentSummaryLinesSql(const DepartmentQuery& q, const QString& goods, const QString& dept)
{
    // The department of the chosen summary row replaces the one in the window's filter. An empty
    // code drops the condition, and the lines of all departments are then listed. The keyword
    // plays no part here.
    DepartmentQuery one = q;
    one.dept = dept;
    SqlText s{QStringLiteral("select l.id, l.gl_djh, h.ly_rq, h.ly_note, c.ck_name, u.u_name, d.de_name, l.g_sn, l.ly_sl, "
                             "l.ly_dj, l.ly_zje, h.a_name from kzm_bmlysp l join kzm_bmlyd h on h.gl_djh=l.gl_djh "
                             "left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_dept d on d.de_sn=h.de_sn "
                             "left join kzm_user u on u.u_sn=h.u_sn"),
              {}};
    DocumentsOfPeriod(s, one);
    s.sql += QStringLiteral(" and l.g_sn=? order by l.id");
    s.params << goods;
    return s;
}

SqlText DepartmentDetailSql(const DepartmentQuery& q)
{
    SqlText s{QStringLiteral("select g.id, g.gl_djh, g.gl_kdrq, g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, "
                             "g.gl_dj, g.gl_sl, g.gl_zje, g.ghs_sn, g.ghs_name, g.ck_name, g.u_name, g.a_name "
                             "from kzm_goodslist g where g.gl_flag=? and g.gl_kdrq>=? and g.gl_kdrq<=?"),
              {q.kind == DepartmentKind::Return ? QStringLiteral("lt") : QStringLiteral("ly"), q.from, DayEnd(q.to)}};
    Append(s, KeywordCondition({kGoodsKey[0], kGoodsKey[1], kGoodsKey[2]}, q.keyword));
    if (!q.dept.isEmpty()) {
        // The journal has no department column of its own: PostCostedLines writes the department's
        // code and name into the partner columns, so the filter goes to ghs_sn.
        s.sql += QStringLiteral(" and g.ghs_sn=?");
        s.params << q.dept;
    }
    s.sql += QStringLiteral(" order by g.id desc");
    return s;
}

QHash<QString, QString> PostedDepartmentVariables(const QString& docNo)
{
    Query h(QStringLiteral("DepartmentPrintHeader"));
    h.setSql(QStringLiteral("select c.ck_name, u.u_name, h.ly_rq, d.de_name, h.ly_note from kzm_bmlyd h "
                            "left join kzm_ckxx c on c.ck_sn=h.ck_sn left join kzm_dept d on d.de_sn=h.de_sn "
                            "left join kzm_user u on u.u_sn=h.u_sn where h.gl_djh=? order by h.id limit 1"),
             {docNo});
    h.open();
    // Without a header the map is empty. A posted document gives all five keys even when its
    // warehouse, handler or department no longer exists, because those are left joined.
    if (h.isEmpty()) return {};
    return {{QStringLiteral("ckName"), h.str(QStringLiteral("ck_name"))},
            {QStringLiteral("uName"), h.str(QStringLiteral("u_name"))},
            {QStringLiteral("jhDate"), h.str(QStringLiteral("ly_rq"))},
            {QStringLiteral("deName"), h.str(QStringLiteral("de_name"))},
            {QStringLiteral("Note"), h.str(QStringLiteral("ly_note"))}};
}

} // namespace production
