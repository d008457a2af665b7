/*
 * Builds the select statements of the quotation register and the quotation entry as text with
 * bound values; nothing is run here. The two register queries share one condition builder, which
 * writes the where clause, so joins must come before it and further conditions and the ordering
 * after it. Text and parameters grow side by side, because each ? takes the value at its own
 * position.
 */
#include "daily/engine/bjgl_query.h"

#include "core/lookups.h"
#include "core/search.h"

#include "daily/engine/namespace.h"

namespace daily {

namespace {

// Both register queries must join the goods table as g for these columns to resolve.
const char* const kQuoteGoodsColumns = "g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_jj, g.g_sj";

// Call it once per statement, after the last join: it writes the "where", and whatever follows may
// only add " and ...".
void AddQuoteConditions(SqlText& s, const QString& alias, const QString& dateColumn, const QStringList& partnerColumns,
                        const QuoteFilter& f)
{
    // For customers this becomes " where b.kb_bjrq>=? and b.kb_bjrq<=?".
    s.sql += QStringLiteral(" where %1.%2>=? and %1.%2<=?").arg(alias, dateColumn);
    s.params << f.from << f.to;
    AddKeywordCondition(s, {QStringLiteral("g.g_sn"), QStringLiteral("coalesce(g.g_jm,'')"), QStringLiteral("g.g_name"),
                            QStringLiteral("coalesce(g.gg_name,'')")},
                        f.goodsKeyword.trimmed());
    AddKeywordCondition(s, partnerColumns, QuotePartnerKeyword(f.partnerKeyword));
}

} // namespace

QString QuotePartnerKeyword(const QString& typed)
{
    const QString k = typed.trimmed();
    // Compared after trimming, and either side's text is accepted whichever side asks.
    return k == QStringLiteral("全部客户") || k == QStringLiteral("全部供货商") ? QString() : k;
}

SqlText CustomerQuotationsSql(const QuoteFilter& f)
{
    SqlText s{QStringLiteral("select b.*, %1, c.kh_name, u.u_name from kzm_khbj b join kzm_goods g on g.g_sn=b.g_sn "
                             "join kzm_khxx c on c.kh_sn=b.kh_sn join kzm_user u on u.u_sn=b.u_sn")
                  .arg(QLatin1String(kQuoteGoodsColumns)),
              {}};
    AddQuoteConditions(s, QStringLiteral("b"), QStringLiteral("kb_bjrq"),
                       {QStringLiteral("c.kh_sn"), QStringLiteral("coalesce(c.kh_jm,'')"), QStringLiteral("c.kh_name")}, f);
    if (!f.staffCode.isEmpty()) {
        s.sql += QStringLiteral(" and b.u_sn=?");
        s.params << f.staffCode;
    }
    s.sql += QStringLiteral(" order by b.id");
    return s;
}

SqlText SupplierQuotationsSql(const QuoteFilter& f)
{
    SqlText s{QStringLiteral("select b.*, %1, p.ghs_name, u.u_name from kzm_ghsbj b join kzm_goods g on g.g_sn=b.g_sn "
                             "join kzm_ghsxx p on p.ghs_sn=b.ghs_sn join kzm_user u on u.u_sn=b.u_sn")
                  .arg(QLatin1String(kQuoteGoodsColumns)),
              {}};
    AddQuoteConditions(s, QStringLiteral("b"), QStringLiteral("gb_bjrq"),
                       {QStringLiteral("p.ghs_sn"), QStringLiteral("coalesce(p.ghs_jm,'')"), QStringLiteral("p.ghs_name")}, f);
    s.sql += QStringLiteral(" order by b.id");
    return s;
}

SqlText QuotableGoodsSql(const QString& classCode)
{
    // A null g_jy counts as 0, so such goods are still offered.
    SqlText s{QStringLiteral("select id, g_sn, g_name, g_jm, g_jj, g_sj, dw_name, gg_name, color_name from kzm_goods "
                             "where coalesce(g_jy, 0)=0 and g_sn<>?"),
              {kDiscountGoodsSn}};
    if (!classCode.isEmpty()) {
        s.sql += QStringLiteral(" and gc_sn=?");
        s.params << classCode;
    }
    s.sql += QStringLiteral(" order by g_sn");
    return s;
}

// The left join keeps a staged line whose goods row is gone, with null goods columns; the
// register's inner joins would drop it.
SqlText StagedQuotesSql(const QString& key, QuoteSide side)
{
    // These marks must equal the ones SideMark in bjgl_rules.cpp stores in bj_lx, or staged lines
    // are not found.
    return {QStringLiteral("select t.id, t.g_sn, t.ts_dj, t.a_name, g.g_name, g.dw_name, g.gg_name, g.color_name "
                           "from kzm_bjtemp t left join kzm_goods g on g.g_sn=t.g_sn where t.yl_djh=? and t.bj_lx=? "
                           "order by t.id"),
            {key, side == QuoteSide::Customer ? QStringLiteral("kh") : QStringLiteral("ghs")}};
}

} // namespace daily
