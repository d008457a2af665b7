/*
 * Builds the statements the formula screens list from and applies the rules for writing kzm_plxx.
 * GoodsKind reads the kind of a goods code and MaterialKindsFor turns it into the kinds allowed as
 * materials; the candidate list and AddFormulaLine both go through that pair, so what is offered
 * and what is accepted follow the same rule. Every statement travels with its values, which are
 * matched to the marks by position, so a change to the text must keep both in the same order.
 */
#include "production/engine/cppl_rules.h"

#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/search.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

// "?, ?" for the kinds, with the kinds appended to the values.
QString KindList(const QStringList& kinds, SqlParams& params)
{
    QStringList marks;
    for (const QString& k : kinds) {
        marks << QStringLiteral("?");
        // Marks and values grow together, so a caller appends the values of earlier marks before
        // this call and those of later marks after it.
        params << k;
    }
    return marks.join(QStringLiteral(", "));
}

QString GoodsKind(const QString& goods)
{
    // When several rows carry the same code, the one with the lowest id decides the kind.
    return QueryScalar(QStringLiteral("select g_lx from kzm_goods where g_sn=? order by id limit 1"), {goods});
}

} // namespace

QStringList MaterialKindsFor(const QString& productKind)
{
    if (productKind == kFinishedKind) return {kRawMaterialKind, kSemiFinishedKind};
    if (productKind == kSemiFinishedKind) return {kRawMaterialKind};
    // Any other kind, raw materials included, gets an empty list, which the callers below take to
    // mean that the goods can have no formula.
    return {};
}

SqlText FormulaProductsSql(ProductFilter filter, const QString& keyword)
{
    SqlText s;
    QStringList kinds;
    // Each test drops a kind only for the opposite filter: All passes both tests and gives two
    // marks, Finished passes just the first. The list is therefore never empty.
    if (filter != ProductFilter::SemiFinished) kinds << kFinishedKind;
    if (filter != ProductFilter::Finished) kinds << kSemiFinishedKind;
    s.sql = QStringLiteral("select g_sn, g_name, g_lx, gg_name from kzm_goods where g_lx in (") + KindList(kinds, s.params) +
            QStringLiteral(")");
    AddKeywordCondition(s, {QStringLiteral("g_sn"), QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("gg_name")},
                        keyword);
    // The ordering goes on last, because the keyword condition still extends the where clause.
    s.sql += QStringLiteral(" order by g_sn");
    return s;
}

SqlText FormulaProductPanelSql()
{
    SqlText s;
    // Appended before KindList runs, since the g_sn<>? mark stands ahead of the kind marks in the
    // text.
    s.params << kDiscountGoodsSn;
    s.sql = QStringLiteral("select g_sn, g_name, g_jm, gg_name, dw_name, g_lx from kzm_goods where g_sn<>? "
                           "and g_jy=0 and g_lx in (") +
            KindList({kFinishedKind, kSemiFinishedKind}, s.params) + QStringLiteral(") order by g_sn");
    return s;
}

SqlText FormulaCandidatesSql(const QString& product, const QString& classSn)
{
    SqlText s;
    const QStringList kinds = MaterialKindsFor(GoodsKind(product));
    // Goods without allowed material kinds get 1=0, which yields no rows; KindList sits in the
    // branch not taken then and adds no values.
    s.sql = QStringLiteral("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_lx, g.g_jm from kzm_goods g "
                           "where ") +
            (kinds.isEmpty() ? QStringLiteral("1=0") : QStringLiteral("g.g_lx in (") + KindList(kinds, s.params) + u')') +
            QStringLiteral(" and g.g_sn<>? and g.g_sn<>? and not exists (select 1 from kzm_plxx p where p.g_sn=? and p.pl_gsn=g.g_sn)");
    // For a finished product the values are now 原材料, 半成品, product, kDiscountGoodsSn and product,
    // five for the five marks so far. A class adds two more marks and two more values.
    s.params << product << kDiscountGoodsSn << product;
    if (classSn.isEmpty()) {
        s.sql += QStringLiteral(" order by g.g_sn");
    } else {
        s.sql += QStringLiteral(" and g.gc_sn=? and g.g_jy=0 and g.g_sn<>? order by g.g_sn desc");
        s.params << classSn << kDiscountGoodsSn;
    }
    return s;
}

SqlText FormulaLinesSql(const QString& product)
{
    // The goods are left-joined, so a line whose material has no goods row is still listed, with
    // empty name, unit and kind.
    return {QStringLiteral("select p.id, p.pl_gsn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_lx, p.pl_sl, p.ck_sn, "
                           "c.ck_name from kzm_plxx p join kzm_ckxx c on c.ck_sn=p.ck_sn "
                           "left join kzm_goods g on g.g_sn=p.pl_gsn where p.g_sn=? order by p.id"),
            {product}};
}

Outcome<> CheckFormulaLine(const QString& warehouse, Money qtyPerUnit)
{
    // Zero and negative quantities are both refused. The two checks on the arguments come before
    // the query, so a blank warehouse gets the message asking for a choice.
    if (qtyPerUnit <= Money()) return Outcome<>::Refused(QStringLiteral("配料数量必须大于0，重新输入！"));
    if (warehouse.trimmed().isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择配料所在仓库！"));
    if (!RowExists(QStringLiteral("select 1 from kzm_ckxx where ck_sn=?"), {warehouse}))
        return Outcome<>::Refused(QStringLiteral("仓库不存在，请重新选择仓库！"));
    return Outcome<>::Ok();
}

Outcome<qint64> AddFormulaLine(const QString& product, const QString& material, const QString& warehouse,
                               Money qtyPerUnit)
{
    // The checks and the insert share one transaction, so the kinds and the duplicate test still
    // hold when the row is written.
    return RunInTransaction([&]() -> Outcome<qint64> {
        if (Outcome<> ok = CheckFormulaLine(warehouse, qtyPerUnit); !ok) return Outcome<qint64>::Refused(ok.refusal());
        const QStringList kinds = MaterialKindsFor(GoodsKind(product));
        if (kinds.isEmpty()) return Outcome<qint64>::Refused(QStringLiteral("只有成品和半成品才能设置配料！"));
        // A finished product asked for as material of another finished product fails here: the
        // list holds 原材料 and 半成品, not 成品.
        if (material == product || !kinds.contains(GoodsKind(material)))
            return Outcome<qint64>::Refused(QStringLiteral("该商品不能作为此产品的配料！"));
        if (RowExists(QStringLiteral("select 1 from kzm_plxx where g_sn=? and pl_gsn=?"), {product, material}))
            return Outcome<qint64>::Refused(QStringLiteral("该配料已经在此产品的配料中了！"));
        ExecSql(QStringLiteral("insert into kzm_plxx (g_sn, pl_gsn, pl_sl, ck_sn) values (?, ?, ?, ?)"),
                {product, material, qtyPerUnit, warehouse});
        // Read directly after the insert, before another statement can change the last id.
        const qint64 id = LastInsertId();
        return id;
    });
}

Outcome<> ChangeFormulaLine(qint64 id, const QString& warehouse, Money qtyPerUnit)
{
    // Product and material of the line do not change, so the kind and duplicate checks of
    // AddFormulaLine are not repeated.
    if (Outcome<> ok = CheckFormulaLine(warehouse, qtyPerUnit); !ok) return ok;
    ExecSql(QStringLiteral("update kzm_plxx set pl_sl=?, ck_sn=? where id=?"), {qtyPerUnit, warehouse, id});
    return Outcome<>::Ok();
}

void DeleteFormulaLine(qint64 id)
{
    ExecSql(QStringLiteral("delete from kzm_plxx where id=?"), {id});
}

Outcome<> CheckFormulaProductUnused(const QString& product)
{
    // One row from any of the three tables is enough to refuse. The code is bound three times,
    // once for each part of the union.
    if (RowExists(QStringLiteral("select g_sn from kzm_jhsp where g_sn=? union select g_sn from kzm_lsxssp where g_sn=? "
                                 "union select g_sn from kzm_kcsp where g_sn=?"),
                  {product, product, product}))
        return Outcome<>::Refused(QStringLiteral("该商品已发生过业务，不能删除！"));
    return Outcome<>::Ok();
}

Outcome<> DeleteFormulaProduct(const QString& product)
{
    return RunInTransaction([&]() -> Outcome<> {
        // Checked in the same transaction as the delete, whatever a caller found earlier with
        // CheckFormulaProductUnused.
        if (Outcome<> free = CheckFormulaProductUnused(product); !free) return free;
        ExecSql(QStringLiteral("delete from kzm_goods where g_sn=?"), {product});
        return Outcome<>::Ok();
    });
}

} // namespace production
