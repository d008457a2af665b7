/*
 * Builds the SQL for a goods picker's lists and moves its staged lines onto a sale. The three
 * builders only return text with its parameters in placeholder order; running them is left to the
 * caller. The staged list and the confirmation share one supplier condition, so the lines shown
 * are the lines copied.
 */
#include "sales/engine/thxs_add_rules.h"
#include "sales/engine/documentkinds.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/comm.h"
#include "masterdata/engine/goodslookup.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// A staged line whose supplier is in the supplier list.
const QString kKnownSupplier =
    QStringLiteral("exists (select 1 from kzm_ghsxx s where s.ghs_sn=t.ghs_sn)");

} // namespace

// The parameters are positional: the warehouse in the join comes first, then the discount goods,
// then the class. A new condition must append its value at the same point as its text. A null g_jy
// counts as not disabled.
SqlText TransferGoodsSql(const TransferGoodsList& list)
{
    QString sql = list.warehouseOnly ? QStringLiteral("select g.*, k.kc_sl from kzm_goods g join kzm_kcsp k "
                                                      "on k.g_sn=g.g_sn and k.ck_sn=? ")
                                     : QStringLiteral("select g.*, g.g_kc as kc_sl from kzm_goods g ");
    SqlParams params;
    if (list.warehouseOnly) params << list.warehouseCode;
    sql += QStringLiteral("where coalesce(g.g_jy, 0)=0 and g.g_sn<>? ");
    params << kDiscountGoodsSn;
    if (list.classCode) {
        sql += QStringLiteral("and g.gc_sn=? ");
        params << *list.classCode;
    }
    sql += list.bySalesCount ? QStringLiteral("order by g.g_xspl desc, g.g_sn") : QStringLiteral("order by g.g_sn");
    return {sql, params};
}

// The limit cuts journal rows before they are grouped: 100 rows covering 30 goods give at most 30
// results, fewer when some have no stock row in the warehouse.
SqlText RecentTransferPurchasesSql(const QString& warehouseCode)
{
    return {QStringLiteral("select g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_kc, k.kc_sl, "
                           "r.gl_kdrq, g.g_cgpl as pl from "
                           "(select g_sn, max(gl_kdrq) as gl_kdrq from (select g_sn, gl_kdrq from kzm_goodslist "
                           "where gl_flag='cj' and g_sn<>? order by id desc limit 100) t group by g_sn) r "
                           "join kzm_goods g on g.g_sn=r.g_sn join kzm_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? "
                           "order by pl desc, g.g_sn"),
            {kDiscountGoodsSn, warehouseCode}};
}

SqlText StagedTransferLinesSql(const QString& key)
{
    // The subquery's limit keeps a duplicated supplier code from failing or doubling a line, and
    // the left join keeps lines whose goods row is gone.
    return {QStringLiteral("select t.*, g.g_name, g.dw_name, g.gg_name, "
                           "(select s.ghs_name from kzm_ghsxx s where s.ghs_sn=t.ghs_sn order by s.id limit 1) "
                           "as ghs_name from kzm_tempspxf t left join kzm_goods g on g.g_sn=t.g_sn "
                           "where t.yl_djh=? and ") +
                kKnownSupplier + QStringLiteral(" order by t.id desc"),
            {key}};
}

Outcome<int> ConfirmStagedTransferLines(const QString& key, const QString& docNo)
{
    return RunInTransaction([&]() -> Outcome<int> {
        // Never onto a sale that is posted or that another copy of the program enters.
        if (RowExists(QStringLiteral("select gl_djh from kzm_lsxsd where gl_djh=? limit 1"), {docNo}))
            return Outcome<int>::Refused(QStringLiteral("单据号%1已经保存过了").arg(docNo));
        if (DocNoHeldElsewhere(docNo))
            return Outcome<int>::Refused(QStringLiteral("单据号%1正由其他用户使用，不能保存！").arg(docNo));
        // A staged transfer line keeps its price to the supplier in ts_dzl.
        LineSource staged = StagedLines();
        // With ts_dj 100 and ts_dzl 80 the line sells at 100 with rate 1, and 80 goes to the
        // supplier price.
        staged.rate = QStringLiteral("1");
        staged.serials = QStringLiteral("g_xlh");
        staged.unitPrice = QStringLiteral("ts_dzl");
        staged.transfer = QStringLiteral("1");
        staged.supplier = QStringLiteral("ghs_sn");
        // The alias t is required by the supplier condition.
        staged.from = QStringLiteral("kzm_tempspxf t where yl_djh=? and ") + kKnownSupplier + QStringLiteral(" order by id");
        staged.params = {key};
        const int n = CopySaleLines(docNo, staged);
        // Must follow the copy, which reads these rows.
        ExecSql(QStringLiteral("delete from kzm_tempspxf where yl_djh=?"), {key});
        return n;
    });
}

} // namespace sales
