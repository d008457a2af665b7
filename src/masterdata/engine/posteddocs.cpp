/*
 * Builds SQL statements with their bound values and leaves running them to the caller. A view
 * starts from a base statement that already has its where clause, then keyword, period and
 * optional filters are appended as further conditions, and grouping or ordering closes it.
 * Placeholders are positional, so a condition's text and its parameters must be appended together
 * and in the same order. Return rows follow the same pattern, starting from the movement journal.
 */
#include "masterdata/engine/posteddocs.h"

#include "core/period.h"
#include "core/search.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

namespace {

// The journal row carries its own partner name, so no partner table is joined; coalesce lets a row
// without one compare as empty text instead of null.
const QString kJournalPartner = QStringLiteral("coalesce(j.ghs_name,'')");

// " and <date> within the period, the partner, warehouse and operator
// filters", appended to `s`.
void AddPostedFilters(SqlText& s, const PostedDocFilter& f, const QString& dateColumn, const QStringList& partnerColumns,
                      const QString& warehouseColumn, const QString& operatorColumn)
{
    // As text, "2024-05-31 10:00" sorts after the bare "2024-05-31", so the upper bound goes
    // through Period::endOfDay to keep the last day in.
    s.sql += QStringLiteral(" and %1>=? and %1<=?").arg(dateColumn);
    s.params << f.dateFrom << Period::endOfDay(f.dateTo);
    if (!f.partner.isEmpty()) AddKeywordCondition(s, partnerColumns, f.partner);
    if (!f.warehouseCode.isEmpty()) {
        s.sql += QStringLiteral(" and %1=?").arg(warehouseColumn);
        s.params << f.warehouseCode;
    }
    if (!f.operatorName.isEmpty()) {
        s.sql += QStringLiteral(" and %1=?").arg(operatorColumn);
        s.params << f.operatorName;
    }
}

QStringList DocumentKeyword(const PostedDocSet& set)
{
    return QStringList{set.number} + set.partnerColumns;
}

void AddHeaderFilters(SqlText& s, const PostedDocSet& set, const PostedDocFilter& f)
{
    AddPostedFilters(s, f, set.date, set.partnerColumns, QStringLiteral("d.ck_sn"), QStringLiteral("d.a_name"));
}

} // namespace

SqlText PostedDocumentsSql(const PostedDocSet& set, const PostedDocFilter& f)
{
    // The left joins keep a document in the list when its partner, warehouse or user row is
    // missing. "where 1=1" gives the appended conditions a clause to continue.
    SqlText s{QStringLiteral("select d.*, %1 from %2 d left join %3 "
                             "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn where 1=1")
                  .arg(set.documentColumns, set.head, set.partnerJoin),
              {}};
    AddKeywordCondition(s, DocumentKeyword(set), f.keyword);
    AddHeaderFilters(s, set, f);
    s.sql += QStringLiteral(" order by d.id desc");
    return s;
}

SqlText PostedGoodsSummarySql(const PostedDocSet& set, const PostedDocFilter& f)
{
    // Assumes the one-letter alias: "d.gl_djh" becomes "gl_djh", which then serves both sides of
    // d.%5=l.%5.
    const QString number = set.number.mid(2); // the column, without its alias
    // The filters must go inside the subquery, before its group by, because the aliases d and l do
    // not exist outside it.
    SqlText s{QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
                             "t.sl, t.zje from (select l.g_sn, sum(%1) as sl, sum(%2) as zje "
                             "from %3 l join %4 d on d.%5=l.%5 left join %6 where 1=1")
                  .arg(set.qty, set.amount, set.lines, set.head, number, set.partnerJoin),
              {}};
    AddKeywordCondition(s, set.summaryKeyword.isEmpty() ? DocumentKeyword(set) : set.summaryKeyword, f.keyword);
    AddHeaderFilters(s, set, f);
    s.sql += QStringLiteral(" group by l.g_sn) t join kzm_goods g on g.g_sn=t.g_sn order by g.id");
    return s;
}

SqlText PostedJournalSql(const PostedDocSet& set, const PostedDocFilter& f)
{
    // Works on a copy, so the set can be reused; its journal text must already end inside a where
    // clause.
    SqlText s = set.journal;
    AddKeywordCondition(s, {QStringLiteral("j.gl_djh"), kJournalPartner}, f.keyword);
    AddJournalFilters(s, f);
    s.sql += QStringLiteral(" order by j.id");
    return s;
}

void AddJournalFilters(SqlText& s, const PostedDocFilter& f)
{
    AddPostedFilters(s, f, QStringLiteral("j.gl_kdrq"), {kJournalPartner}, QStringLiteral("j.ck_sn"),
                     QStringLiteral("j.a_name"));
}

QString JournalChargedPrice(const QString& alias)
{
    // An amount of 100 over a quantity of 3 gives 33.3333. A return's -30 over -3 still gives a
    // positive 10, and a null quantity falls through to gl_dj.
    return QStringLiteral("round(case when %1.gl_sl<>0 then %1.gl_zje*1.0/%1.gl_sl else %1.gl_dj end, 4) as zhdj")
        .arg(alias);
}

SqlText ReturnJournalRows(const QString& flag)
{
    // A row stored with quantity -3 comes out as sl 3. The text stops in its where clause so that
    // callers can add conditions.
    return {QStringLiteral("select j.*, -j.gl_sl as sl, -j.gl_zje as zje, %1 from kzm_goodslist j where j.gl_flag=?")
                .arg(JournalChargedPrice()),
            {flag}};
}

SqlText ReturnGoodsJournalRows(const QString& flag, const QString& goodsSn)
{
    SqlText s = ReturnJournalRows(flag);
    s.sql += QStringLiteral(" and j.g_sn=? order by j.id");
    s.params << goodsSn;
    return s;
}

} // namespace masterdata
