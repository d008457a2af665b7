/*
 * Builds the purchase statements by adding text around a common where clause. PurchaseRowsWhere
 * gives period, kinds and class; PurchaseDetailFromWhere puts the joins before it and adds the
 * keyword and dialog conditions for the journal and the goods summary. The class summary uses the
 * first part alone, so it can count rows that the other two leave out. Parameters are positional:
 * each condition is appended together with its value, and text put in front brings none.
 */
#include "statistics/engine/spcgtj_query.h"

#include "core/search.h"

#include "masterdata/engine/posteddocs.h"
#include "statistics/engine/namespace.h"

namespace statistics {

namespace {

// The period, the kinds and the class, over "kzm_goodslist gl" joined to "kzm_goods g".
SqlText PurchaseRowsWhere(const PurchaseStatsFilter& f)
{
    SqlText t{QStringLiteral(" where gl.gl_flag in ('cj', 'ct') and gl.gl_kdrq>=? and gl.gl_kdrq<=?"),
              {f.period.from, f.period.endText()}};
    if (!f.classCode.isEmpty()) {
        // The code is matched as a prefix, so "01" takes in "01" and "0102" alike. The condition
        // reads g, so a statement using this clause has to join kzm_goods under that alias.
        t.sql += QStringLiteral(" and g.gc_sn like ? escape '\\'");
        t.params << LikeStartsWith(f.classCode);
    }
    return t;
}

// The rows of the detail and the summary: those of an existing supplier, with
// the keyword and the dialog's conditions.
SqlText PurchaseDetailFromWhere(const PurchaseStatsFilter& f)
{
    SqlText t = PurchaseRowsWhere(f);
    // This goes in front of a clause whose values are already listed, so it must hold no ? mark;
    // one here would shift every value after it.
    t.sql = QStringLiteral(" from kzm_goodslist gl join kzm_goods g on g.g_sn=gl.g_sn "
                           "join kzm_ghsxx s on s.ghs_sn=gl.ghs_sn") + t.sql;
    AddKeywordCondition(t, {QStringLiteral("gl.g_sn"), QStringLiteral("gl.g_jm"), QStringLiteral("gl.g_name"),
                            QStringLiteral("gl.gg_name")}, f.keyword);
    const PurchaseStatsConditions& c = f.conditions;
    // A picked supplier wins: with a code set, typed text is ignored. Text of blanks only counts
    // as not set.
    if (!c.supplierCode.isEmpty()) {
        t.sql += QStringLiteral(" and gl.ghs_sn=?");
        t.params << c.supplierCode;
    } else if (!c.supplierKeyword.trimmed().isEmpty()) {
        AddKeywordCondition(t, {QStringLiteral("s.ghs_sn"), QStringLiteral("s.ghs_jm"), QStringLiteral("s.ghs_name")},
                            c.supplierKeyword);
    }
    if (!c.handlerName.isEmpty()) {
        t.sql += QStringLiteral(" and gl.u_name=?");
        t.params << c.handlerName;
    }
    // Narrows the pair of flags already required by the base clause. Empty or any other text
    // leaves both kinds in.
    if (c.documentKind == QStringLiteral("进货单")) t.sql += QStringLiteral(" and gl.gl_flag='cj'");
    else if (c.documentKind == QStringLiteral("退货单")) t.sql += QStringLiteral(" and gl.gl_flag='ct'");
    if (!c.warehouseCode.isEmpty()) {
        t.sql += QStringLiteral(" and gl.ck_sn=?");
        t.params << c.warehouseCode;
    }
    return t;
}

} // namespace

Period PurchaseStatsPeriod(const QDate& from, const QDate& to)
{
    return Period::of(from, to, PeriodEndRule::BareDay);
}

SqlText PurchaseJournalSql(const PurchaseStatsFilter& f)
{
    SqlText t = PurchaseDetailFromWhere(f);
    // Rows with the same gl_kdrq are ordered by id, which keeps their order the same from run to
    // run.
    t.sql = QStringLiteral("select gl.g_sn, gl.g_name, gl.g_jm, gl.ghs_name, gl.ck_name, gl.dw_name, gl.gg_name, "
                           "gl.color_name, gl.gl_djh, gl.gl_kdrq, gl.gl_dj, gl.gl_sl, gl.gl_zje, gl.u_name, gl.a_name, ") +
            JournalChargedPrice(QStringLiteral("gl")) +
            t.sql + QStringLiteral(" order by gl.gl_kdrq desc, gl.id desc");
    return t;
}

SqlText PurchaseGoodsSummarySql(const PurchaseStatsFilter& f)
{
    return PurchaseGoodsSummaryOver(PurchaseDetailFromWhere(f));
}

// Takes the from and where part with its parameters and returns a whole statement. Only g_sn is
// grouped, so the names need max: goods journaled as "A" and later as "B" show "B".
SqlText PurchaseGoodsSummaryOver(SqlText t)
{
    t.sql = QStringLiteral("select gl.g_sn, max(gl.g_name) as gname, max(gl.dw_name) as dwname, "
                           "max(gl.gg_name) as ggname, max(gl.color_name) as colorname, max(gl.ghs_name) as ghsname, "
                           "sum(gl.gl_sl) as sl, sum(gl.gl_zje) as zje") +
            t.sql + QStringLiteral(" group by gl.g_sn order by gl.g_sn");
    return t;
}

SqlText PurchaseClassSummarySql(const PurchaseStatsFilter& f)
{
    SqlText t = PurchaseRowsWhere(f);
    // The inner join to the classes leaves out goods whose class code has no record. Grouping by
    // code keeps two classes of the same name apart.
    t.sql = QStringLiteral("select max(c.gc_name) as gcname, sum(gl.gl_sl) as sl, sum(gl.gl_zje) as zje "
                           "from kzm_goodslist gl join kzm_goods g on g.g_sn=gl.g_sn "
                           "join kzm_goodsclass c on c.gc_sn=g.gc_sn") +
            t.sql + QStringLiteral(" group by g.gc_sn order by g.gc_sn");
    return t;
}

} // namespace statistics
