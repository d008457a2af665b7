/*
 * Keeps the material lines of an order or adjustment in kzm_scjgdpltmp while a window edits them.
 * Order lines are built from the product's formula, then rescaled together or changed one by one,
 * and ShortOrderMaterials compares them with stock; adjustment lines are copied from a line of a
 * saved order. Whatever changes pl_zsl writes pl_zcb in the same statement, so quantity and cost
 * stay in step. Each statement on staged rows carries the key, which keeps windows apart.
 */
#include "production/engine/wfjg_rules.h"

#include "core/dcomm.h"
#include "core/query.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

// Only zero is refused. A negative quantity passes, and its cost then comes out negative as well.
Outcome<> RefuseZeroAdjustment(Money qty)
{
    if (qty.isZero()) return Outcome<>::Refused(QStringLiteral("物料数量不能为0！"));
    return Outcome<>::Ok();
}

} // namespace

int StageOrderMaterials(const PostingContext& ctx, const QString& key, const QString& product, Money qty)
{
    // The delete and the inserts share one transaction, so the old list is replaced as a whole. A
    // product without usable formula lines ends with an empty list and a result of 0.
    return RunInTransaction([&]() -> int {
               ExecSql(QStringLiteral("delete from kzm_scjgdpltmp where yl_djh=?"), {key});
               Query f(QStringLiteral("OutsourcedFormula"));
               // The join drops formula lines whose material is gone. The warehouse is tested with
               // exists, so a code present twice in kzm_ckxx does not double the line.
               f.setSql(QStringLiteral("select p.pl_gsn, p.pl_sl, p.ck_sn, g.g_jj from kzm_plxx p "
                                       "join kzm_goods g on g.g_sn=p.pl_gsn "
                                       "where p.g_sn=? and exists (select 1 from kzm_ckxx c where c.ck_sn=p.ck_sn) "
                                       "order by p.id"),
                        {product});
               f.open();
               for (int i = 0; i < f.recordCount(); ++i) {
                   const Money perUnit = Money::fromVariant(f.value(i, 1));
                   const Money price = Money::fromVariant(f.value(i, 3));
                   // A need of 2 per product at price 3 for 10 products gives pl_zsl 20 and pl_zcb
                   // 60. The price fills both pl_dj and pl_cb: RescaleOrderMaterials multiplies by
                   // the first and SetOrderMaterialQty by the second, so they must stay equal for
                   // both to give the same cost.
                   ExecSql(QStringLiteral("insert into kzm_scjgdpltmp (gl_djh, g_sn, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, "
                                          "pl_zcb, pl_note, ck_sn, a_name, yl_djh) "
                                          "values ('', ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)"),
                           {product, f.text(i, 0), perUnit, price, price, perUnit * qty, price * perUnit * qty,
                            f.text(i, 2), ctx.operatorName, key});
               }
               return f.recordCount();
           });
}

// Works from the need per product, not from the previous total, so repeated changes do not build
// on one another. With pl_sl 2 and pl_dj 3, going from 10 to 15 products gives 30 and 90.
void RescaleOrderMaterials(const QString& key, Money qty)
{
    Query q(QStringLiteral("OutsourcedRescale"));
    q.setSql(QStringLiteral("select id, pl_sl, pl_dj from kzm_scjgdpltmp where yl_djh=? order by id"), {key});
    q.open();
    RunInTransaction([&] {
        for (int i = 0; i < q.recordCount(); ++i) {
            const Money perUnit = Money::fromVariant(q.value(i, 1));
            const Money price = Money::fromVariant(q.value(i, 2));
            ExecSql(QStringLiteral("update kzm_scjgdpltmp set pl_zsl=?, pl_zcb=? where id=? and yl_djh=?"),
                    {perUnit * qty, perUnit * price * qty, SqlValue(q.value(i, 0).toLongLong()), key});
        }
    });
}

Outcome<> SetOrderMaterialQty(const QString& key, qint64 lineId, Money qty)
{
    if (qty <= Money()) return Outcome<>::Refused(QStringLiteral("需要数量必须大于0！"));
    Query q(QStringLiteral("OutsourcedLineStock"));
    // The left join keeps the staged line when its warehouse has no stock row. No result row
    // therefore means the line is gone, and a null k.id means there is no stock row. If there are
    // several stock rows the lowest id counts, as in ShortOrderMaterials.
    q.setSql(QStringLiteral("select t.pl_cb, k.kc_sl, k.id from kzm_scjgdpltmp t "
                            "left join kzm_kcsp k on k.ck_sn=t.ck_sn and k.g_sn=t.pl_gsn "
                            "where t.id=? and t.yl_djh=? order by k.id"),
             {SqlValue(lineId), key});
    q.open();
    if (q.isEmpty()) return Outcome<>::Refused(QStringLiteral("此材料已不在单据中！"));
    if (q.value(0, 2).isNull()) return Outcome<>::Refused(QStringLiteral("此产品配料库存不足，不能添加生产！"));
    // Needing exactly what is held is allowed: with 20 in stock, 20 passes and 20.5 is refused.
    if (qty > Money::fromVariant(q.value(0, 1))) return Outcome<>::Refused(QStringLiteral("此产品配料库存不足，不能生产！"));
    ExecSql(QStringLiteral("update kzm_scjgdpltmp set pl_zsl=?, pl_zcb=? where id=? and yl_djh=?"),
            {qty, qty * Money::fromVariant(q.value(0, 0)), SqlValue(lineId), key});
    return Outcome<>::Ok();
}

QStringList ShortOrderMaterials(const QString& key)
{
    Query q(QStringLiteral("OutsourcedShort"));
    // The subquery takes one stock row and coalesce turns a missing one into 0, so any need above
    // 0 is then short. A material short on two lines is listed twice.
    q.setSql(QStringLiteral("select t.pl_gsn, t.pl_zsl, coalesce((select k.kc_sl from kzm_kcsp k where k.ck_sn=t.ck_sn "
                            "and k.g_sn=t.pl_gsn order by k.id limit 1), 0) from kzm_scjgdpltmp t "
                            "where t.yl_djh=? order by t.id"),
             {key});
    q.open();
    QStringList shortOf;
    for (int i = 0; i < q.recordCount(); ++i)
        if (Money::fromVariant(q.value(i, 1)) > Money::fromVariant(q.value(i, 2))) shortOf << q.text(i, 0);
    return shortOf;
}

Outcome<qint64> StageAdjustmentLine(const PostingContext& ctx, const QString& key, qint64 orderLineId, Money qty)
{
    if (Outcome<> ok = RefuseZeroAdjustment(qty); !ok) return Outcome<qint64>::Refused(ok.refusal());
    Query q(QStringLiteral("AdjustedOrderLine"));
    // Product, material and cost come from the saved order line, not from today's goods row, so
    // the correction is valued at the order's own cost.
    q.setSql(QStringLiteral("select gl_djh, g_sn, pl_gsn, pl_sl, pl_cb from kzm_wfjgdpl where id=?"), {SqlValue(orderLineId)});
    q.open();
    if (q.isEmpty()) return Outcome<qint64>::Refused(QStringLiteral("此材料已不在加工单中！"));
    const Money cost = Money::fromVariant(q.value(0, 4));
    // pl_dj is not filled here, so these lines must not go through RescaleOrderMaterials, which
    // multiplies by it.
    ExecSql(QStringLiteral("insert into kzm_scjgdpltmp (gl_djh, g_sn, pl_gsn, pl_sl, pl_cb, pl_zsl, pl_zcb, pl_note, ck_sn, "
                           "a_name, yl_djh) values (?, ?, ?, ?, ?, ?, ?, '', '', ?, ?)"),
            {q.text(0, 0), q.text(0, 1), q.text(0, 2), Money::fromVariant(q.value(0, 3)), cost, qty, qty * cost,
             ctx.operatorName, key});
    // Read straight after the insert, before another insert can replace the id.
    return LastInsertId();
}

Outcome<> SetAdjustmentLineQty(const QString& key, qint64 lineId, Money qty)
{
    if (Outcome<> ok = RefuseZeroAdjustment(qty); !ok) return ok;
    // The cost per unit is the one copied when the line was staged. At a cost of 5, a new quantity
    // of -3 gives pl_zcb -15.
    const QString cost =
        QueryScalar(QStringLiteral("select pl_cb from kzm_scjgdpltmp where id=? and yl_djh=?"), {SqlValue(lineId), key});
    ExecSql(QStringLiteral("update kzm_scjgdpltmp set pl_zsl=?, pl_zcb=? where id=? and yl_djh=?"),
            {qty, qty * Money::fromString(cost), SqlValue(lineId), key});
    return Outcome<>::Ok();
}

void DeleteStagedMaterial(const QString& key, qint64 lineId)
{
    // An id staged under another key matches nothing and leaves that line alone.
    ExecSql(QStringLiteral("delete from kzm_scjgdpltmp where id=? and yl_djh=?"), {SqlValue(lineId), key});
}

SqlText StagedMaterialsSql(const QString& key, bool adjustment)
{
    // Only one of two fixed literals is put into the text, while the key is bound. The left join
    // keeps a line whose material is gone, with its names null.
    return {QStringLiteral("select t.*, %1 as djlx, g.g_name, g.dw_name, g.gg_name, g.color_name from kzm_scjgdpltmp t "
                           "left join kzm_goods g on g.g_sn=t.pl_gsn where t.yl_djh=? order by t.id")
                .arg(adjustment ? QStringLiteral("'调整配料'") : QStringLiteral("'原始配料'")),
            {key}};
}

} // namespace production
