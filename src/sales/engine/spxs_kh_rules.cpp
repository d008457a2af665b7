/*
 * Builds the statements for a customer's quotations and for recent sales of a goods item, and
 * looks up one recent line by document number. The list and the lookup share one statement text,
 * so a change to kRecentLines affects both.
 */
#include "sales/engine/spxs_kh_rules.h"

#include "core/query.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// The newest posted lines of a goods item: the statement both the line
// dialog's list and the search read, so that they agree on the ten.
const char* const kRecentLines =
    "select l.id, h.ls_xsrq, l.gl_djh, l.ls_dj, l.ls_sl, l.ls_zje from kzm_lsxssp l "
    "join kzm_lsxsd h on h.gl_djh=l.gl_djh where l.g_sn=? order by l.id desc limit 10";

} // namespace

SqlText CustomerQuotesSql(const QString& customerCode)
{
    return {QStringLiteral("select b.id, b.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jj, g.g_sj, "
                           "b.kb_bjrq, b.kb_bj, b.kb_note from kzm_khbj b join kzm_goods g on g.g_sn=b.g_sn "
                           "where b.kh_sn=? order by b.id"),
            {customerCode}};
}

SqlText RecentSaleLinesSql(const QString& goodsCode)
{
    return {QString::fromLatin1(kRecentLines), {goodsCode}};
}

SqlText RecentSaleLinesOfDocSql(const QString& goodsCode, const QString& docNo)
{
    // The document filter sits outside the limited subquery, so a document whose line is only the
    // eleventh newest is not found. The goods code fills the inner placeholder and the number the
    // outer one, which fixes the parameter order.
    return {QStringLiteral("select r.id, r.ls_dj, r.ls_sl from (%1) r where r.gl_djh=? order by r.id desc")
                .arg(QString::fromLatin1(kRecentLines)),
            {goodsCode, docNo}};
}

std::optional<RecentSaleLine> FindRecentSaleLine(const QString& goodsCode, const QString& docNo)
{
    const QString number = docNo.trimmed();
    if (number.isEmpty()) return std::nullopt;
    const SqlText s = RecentSaleLinesOfDocSql(goodsCode, number);
    Query q(QStringLiteral("RecentSaleLine"));
    q.setSql(s.sql, s.params);
    q.open();
    if (q.isEmpty()) return std::nullopt;
    // The statement sorts by descending id, so the first record is the newest match.
    q.first();
    return RecentSaleLine{q.money(QStringLiteral("ls_dj")), q.money(QStringLiteral("ls_sl"))};
}

} // namespace sales
