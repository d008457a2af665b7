/*
 * Builds the SQL text and bound values for a list that merges customers' sales and returns of a
 * period, and for the journal rows of one document from it. The typed customer text is reduced to
 * a search text first, then turned into one keyword condition that both halves of the list share.
 * Nothing is executed here, and the values must stand in the order of the placeholders.
 */
#include "sales/engine/wlzwkh_documents.h"

#include "core/period.h"
#include "core/search.h"

#include "masterdata/engine/posteddocs.h"
#include "sales/engine/namespace.h"

namespace sales {

QString CustomerDocumentsText(const QString& typed)
{
    // The picker's words have to go before the search, or they would be looked for inside customer
    // names.
    const QString t = typed.trimmed();
    if (t == QStringLiteral("全部客户") || t == QStringLiteral("当前客户")) return {};
    return t;
}

SqlText CustomerDocumentsSql(const QString& from, const QString& to, const QString& customerText)
{
    const Period period{from, to, PeriodEndRule::WholeDay};
    const QString text = CustomerDocumentsText(customerText);
    const SqlText kw = KeywordCondition({QStringLiteral("k.kh_sn"), QStringLiteral("k.kh_jm"), QStringLiteral("k.kh_name")},
                                        text);
    // One branch per kind, each filtered on its own date column so both use their index.
    const QString sales = QStringLiteral(
        "select h.gl_djh as djh, h.kh_sn, h.ck_sn, h.ls_xsrq as rq, h.ls_yfje+h.ls_yhje as yfje, h.ls_sfje as sfje, "
        "h.ls_yfje-h.ls_sfje as wfje, h.ls_yhje as yhje, '商品销售收款' as fktype, h.ls_note as dnote, h.u_sn, "
        "u.u_name, h.a_name, k.kh_name, k.kh_jm, c.ck_name, '1' as dsort "
        "from kzm_lsxsd h left join kzm_khxx k on k.kh_sn=h.kh_sn left join kzm_user u on u.u_sn=h.u_sn "
        "left join kzm_ckxx c on c.ck_sn=h.ck_sn where h.ls_xsrq>=? and h.ls_xsrq<=? and ");
    // A union takes its column names from the first select, so these columns match the sales ones
    // by position alone.
    const QString returns = QStringLiteral(
        "select h.gl_djh, h.kh_sn, h.ck_sn, h.th_xsrq, h.th_yfje, h.th_sfje, h.th_yfje-h.th_sfje, 0, '销售退货支出', "
        "h.th_note, h.u_sn, u.u_name, h.a_name, k.kh_name, k.kh_jm, c.ck_name, '2' "
        "from kzm_xsthd h left join kzm_khxx k on k.kh_sn=h.kh_sn left join kzm_user u on u.u_sn=h.u_sn "
        "left join kzm_ckxx c on c.ck_sn=h.ck_sn where h.th_xsrq>=? and h.th_xsrq<=? and ");
    SqlText s{QStringLiteral("select * from (") + sales + kw.sql + QStringLiteral(" union all ") + returns + kw.sql +
                  QStringLiteral(") d order by rq desc, dsort, djh desc"),
              {}};
    // The keyword condition stands in both branches, so its values are bound twice, each time
    // after that branch's two dates.
    for (int branch = 0; branch < 2; ++branch) {
        s.params << period.from << period.endText();
        s.params += kw.params;
    }
    return s;
}

SqlText CustomerDocumentGoodsSql(const QString& docNo)
{
    // Return rows are stored negative: gl_sl -2 with flag xt gives sl 2, while the plain l.*
    // columns keep their sign.
    return {QStringLiteral("select l.*, case when l.gl_flag='xt' then -l.gl_sl else l.gl_sl end as sl, "
                           "case when l.gl_flag='xt' then -l.gl_zje else l.gl_zje end as zje, ") +
                JournalChargedPrice(QStringLiteral("l")) +
                QStringLiteral(" from kzm_goodslist l where l.gl_djh=? order by l.id"),
            {docNo}};
}

} // namespace sales
