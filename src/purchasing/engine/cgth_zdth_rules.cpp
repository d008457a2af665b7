#include "purchasing/engine/cgth_zdth_rules.h"

#include "core/search.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

// " and <date> between the period's ends and the filters", appended to `s`.
void AddPeriodAndFilters(SqlText& s, const PurchaseDocQuery& q, const QString& dateColumn, const QString& warehouseColumn,
                         const QString& operatorColumn)
{
    s.sql += QStringLiteral(" and %1>=? and %1<=?").arg(dateColumn);
    s.params << q.dateFrom << q.dateTo + QStringLiteral(" 23:59:59");
    if (!q.warehouseCode.isEmpty()) {
        s.sql += QStringLiteral(" and %1=?").arg(warehouseColumn);
        s.params << q.warehouseCode;
    }
    if (!q.operatorName.isEmpty()) {
        s.sql += QStringLiteral(" and %1=?").arg(operatorColumn);
        s.params << q.operatorName;
    }
}

} // namespace

SqlText ReceiptDocumentsSql(const PurchaseDocQuery& q)
{
    SqlText s{QStringLiteral("select d.*, d.j_yfje-d.j_sfje as wfje, s.ghs_name, s.ghs_jm, c.ck_name, u.u_name, "
                             "'采购进货' as gtype from kzm_jhd d left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn "
                             "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn where 1=1"),
              {}};
    AddKeywordCondition(s, {QStringLiteral("d.j_sn"), QStringLiteral("coalesce(s.ghs_name,'')"), QStringLiteral("coalesce(s.ghs_jm,'')")},
                        q.keyword);
    AddPeriodAndFilters(s, q, QStringLiteral("d.j_jhrq"), QStringLiteral("d.ck_sn"), QStringLiteral("d.a_name"));
    s.sql += QStringLiteral(" order by d.id desc");
    return s;
}

SqlText ReceiptLinesSql(const QString& receiptNo)
{
    return {QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                           "from kzm_jhsp l left join kzm_goods g on g.g_sn=l.g_sn where l.j_sn=? order by l.id"),
            {receiptNo}};
}

SqlText ReceiptGoodsSummarySql(const PurchaseDocQuery& q)
{
    SqlText s{QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
                             "t.sl, t.zje from (select l.g_sn, sum(l.jh_sl) as sl, sum(l.jh_zje) as zje "
                             "from kzm_jhsp l join kzm_jhd d on d.j_sn=l.j_sn left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn "
                             "where 1=1"),
              {}};
    AddKeywordCondition(s,
                        {QStringLiteral("d.j_sn"), QStringLiteral("coalesce(s.ghs_name,'')"), QStringLiteral("coalesce(s.ghs_jm,'')"),
                         QStringLiteral("coalesce(s.ghs_sn,'')")},
                        q.keyword);
    AddPeriodAndFilters(s, q, QStringLiteral("d.j_jhrq"), QStringLiteral("d.ck_sn"), QStringLiteral("d.a_name"));
    s.sql += QStringLiteral(" group by l.g_sn) t join kzm_goods g on g.g_sn=t.g_sn order by g.id");
    return s;
}

SqlText ReceiptGoodsJournalSql(const QString& goodsSn, const PurchaseDocQuery& q)
{
    SqlText s{QStringLiteral("select j.* from kzm_goodslist j left join kzm_ghsxx s on s.ghs_sn=j.ghs_sn "
                             "where j.gl_flag='cj' and j.g_sn=?"),
              {goodsSn}};
    AddKeywordCondition(s,
                        {QStringLiteral("coalesce(s.ghs_sn,'')"), QStringLiteral("coalesce(s.ghs_name,'')"),
                         QStringLiteral("coalesce(s.ghs_jm,'')"), QStringLiteral("j.gl_djh")},
                        q.keyword.trimmed());
    s.sql += QStringLiteral(" and j.gl_kdrq>=? and j.gl_kdrq<=? order by j.id");
    s.params << q.dateFrom << q.dateTo + QStringLiteral(" 23:59:59");
    return s;
}

SqlText ReceiptJournalSql(const PurchaseDocQuery& q)
{
    SqlText s{QStringLiteral("select j.* from kzm_goodslist j where j.gl_flag='cj' and j.gl_djh<>''"), {}};
    AddKeywordCondition(s, {QStringLiteral("j.gl_djh"), QStringLiteral("coalesce(j.ghs_name,'')")}, q.keyword);
    AddPeriodAndFilters(s, q, QStringLiteral("j.gl_kdrq"), QStringLiteral("j.ck_sn"), QStringLiteral("j.a_name"));
    s.sql += QStringLiteral(" order by j.id");
    return s;
}

SqlText ReturnDocumentsSql(const PurchaseDocQuery& q)
{
    SqlText s{QStringLiteral("select d.*, -d.th_yfje as yfje, -d.th_sfje as sfje, d.th_sfje-d.th_yfje as wfje, "
                             "0 as yhje, s.ghs_name, s.ghs_jm, c.ck_name, u.u_name, '采购退货' as gtype "
                             "from kzm_thd d left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn "
                             "left join kzm_ckxx c on c.ck_sn=d.ck_sn left join kzm_user u on u.u_sn=d.u_sn where 1=1"),
              {}};
    AddKeywordCondition(s, {QStringLiteral("d.gl_djh"), QStringLiteral("coalesce(s.ghs_name,'')"), QStringLiteral("coalesce(s.ghs_jm,'')")},
                        q.keyword);
    AddPeriodAndFilters(s, q, QStringLiteral("d.th_thrq"), QStringLiteral("d.ck_sn"), QStringLiteral("d.a_name"));
    s.sql += QStringLiteral(" order by d.id desc");
    return s;
}

SqlText ReturnLinesSql(const QString& returnNo)
{
    return {QStringLiteral("select l.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                           "from kzm_thsp l left join kzm_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id"),
            {returnNo}};
}

SqlText ReturnGoodsSummarySql(const PurchaseDocQuery& q)
{
    SqlText s{QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz, "
                             "t.sl, t.zje from (select l.g_sn, sum(l.th_sl) as sl, sum(l.th_zje) as zje "
                             "from kzm_thsp l join kzm_thd d on d.gl_djh=l.gl_djh left join kzm_ghsxx s on s.ghs_sn=d.ghs_sn "
                             "where 1=1"),
              {}};
    AddKeywordCondition(s, {QStringLiteral("d.gl_djh"), QStringLiteral("coalesce(s.ghs_name,'')"), QStringLiteral("coalesce(s.ghs_jm,'')")},
                        q.keyword);
    AddPeriodAndFilters(s, q, QStringLiteral("d.th_thrq"), QStringLiteral("d.ck_sn"), QStringLiteral("d.a_name"));
    s.sql += QStringLiteral(" group by l.g_sn) t join kzm_goods g on g.g_sn=t.g_sn order by g.id");
    return s;
}

SqlText ReturnGoodsJournalSql(const QString& goodsSn)
{
    return {QStringLiteral("select j.*, -j.gl_sl as sl, -j.gl_zje as zje from kzm_goodslist j "
                           "where j.gl_flag='ct' and j.g_sn=? order by j.id"),
            {goodsSn}};
}

SqlText ReturnJournalSql(const PurchaseDocQuery& q)
{
    SqlText s{QStringLiteral("select j.*, -j.gl_sl as sl, -j.gl_zje as zje from kzm_goodslist j where j.gl_flag='ct'"), {}};
    AddKeywordCondition(s, {QStringLiteral("j.gl_djh"), QStringLiteral("coalesce(j.ghs_name,'')")}, q.keyword);
    AddPeriodAndFilters(s, q, QStringLiteral("j.gl_kdrq"), QStringLiteral("j.ck_sn"), QStringLiteral("j.a_name"));
    s.sql += QStringLiteral(" order by j.id");
    return s;
}

} // namespace purchasing
