/*
 * Books, changes and removes the quantity and cost a goods item starts with in a warehouse. The
 * three operations share one pattern: inside one transaction they read the current rows, leave
 * with a refusal before the first write, and otherwise move the month figures and the stock rows
 * together. The old figures must be read before the writes, because the month difference and the
 * average are worked out from them. StockBusinessCondition gives the test for later documents as
 * SQL text, which HasStockBusiness runs with bound values.
 */
#include "inventory/engine/qcjz_rules.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/oplog.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/stockbook.h"

#include "inventory/engine/namespace.h"

namespace inventory {

namespace {

using Refusal = Outcome<>;

struct GoodsRow {
    bool exists = false;
    Money total;   // g_kc
    Money average; // g_pjjj
};

// Without a goods row exists stays false and both figures stay at zero; ChangeOpeningStock counts
// on this when the goods item is gone.
GoodsRow ReadGoods(const QString& goods)
{
    Query q(QStringLiteral("OpeningGoods"));
    q.setSql(QStringLiteral("select g_kc, g_pjjj from kzm_goods where g_sn=? order by id limit 1"), {goods});
    q.open();
    if (q.recordCount() == 0) return {};
    return {true, Money::fromVariant(q.value(0, 0)), Money::fromVariant(q.value(0, 1))};
}

struct StockRow {
    bool exists = false;
    Money qty, cost; // an empty cost counts 0
};

StockRow ReadStockRow(const QString& goods, const QString& warehouse)
{
    Query q(QStringLiteral("OpeningStockRow"));
    q.setSql(QStringLiteral("select kc_sl, kc_cbj from kzm_kcsp where g_sn=? and ck_sn=? order by id limit 1"),
             {goods, warehouse});
    q.open();
    if (q.recordCount() == 0) return {};
    return {true, Money::fromVariant(q.value(0, 0)), Money::fromVariant(q.value(0, 1))};
}

Refusal CheckValues(const OpeningStock& e)
{
    if (e.qty < Money()) return Refusal::Refused(QStringLiteral("期初数量不能小于零！"));
    if (e.cost < Money()) return Refusal::Refused(QStringLiteral("成本价不能小于零！"));
    return Refusal::Ok();
}

// The goods' average cost once the entry of `qty` at `cost` joins the stock
// of `otherQty` valued at `otherCost`; without other stock the entry's cost.
Money AverageWithEntry(Money otherQty, Money otherCost, Money qty, Money cost)
{
    // A total of zero or below has nothing to weigh in, so with 0 in stock and 10 entered at 5 the
    // average is 5.
    if (otherQty <= Money()) return cost;
    return MovingAverage(otherQty, otherCost, qty, cost, qty * cost);
}

void AddToMonth(const QString& date, const QString& warehouse, Money qty, Money value)
{
    // The entry counts as stock and as purchase alike, and negative figures take it back. The
    // month key is the first seven characters: 2024-05 from 2024-05-17.
    MonthFigures f;
    f.stockQty = f.purchaseQty = qty;
    f.stockValue = f.purchaseAmount = value;
    AddMonthFigures(date.left(7), warehouse, f);
}

} // namespace

// The column expressions land inside subqueries that use the aliases b and h, so a caller must
// qualify its columns with other aliases, or they would be matched against the subquery's own
// tables. Journal rows without a document number do not count, so the opening row itself does not
// block a change; stocktake lines with pd_status 0 do not count either.
QString StockBusinessCondition(const QString& g, const QString& w)
{
    return QStringLiteral(
               "(exists (select 1 from kzm_goodslist b where b.g_sn=%1 and b.ck_sn=%2 and coalesce(b.gl_djh, '')<>'') "
               "or exists (select 1 from kzm_dbsp b join kzm_kcdbd h on h.gl_djh=b.gl_djh "
               "where b.g_sn=%1 and (h.ck_out=%2 or h.ck_in=%2)) "
               "or exists (select 1 from kzm_bssp b join kzm_bsd h on h.gl_djh=b.gl_djh where b.g_sn=%1 and h.ck_sn=%2) "
               "or exists (select 1 from kzm_bysp b join kzm_byd h on h.gl_djh=b.gl_djh where b.g_sn=%1 and h.ck_sn=%2) "
               "or exists (select 1 from kzm_cfd h where h.g_sn=%1 and h.ck_sn=%2) "
               "or exists (select 1 from kzm_cfsp b join kzm_cfd h on h.gl_djh=b.gl_djh where b.g_sn=%1 and b.ck_sn=%2) "
               "or exists (select 1 from kzm_kbd h where h.g_sn=%1 and h.ck_sn=%2) "
               "or exists (select 1 from kzm_kbsp b join kzm_kbd h on h.gl_djh=b.gl_djh where b.g_sn=%1 and b.ck_sn=%2) "
               "or exists (select 1 from kzm_kcpd b where b.g_sn=%1 and b.ck_sn=%2 and b.pd_status<>0))")
        .arg(g, w);
}

bool HasStockBusiness(const QString& goods, const QString& warehouse)
{
    // Each value is bound once per use in the condition.
    const QString sql = QStringLiteral("select case when ") +
                        StockBusinessCondition(QStringLiteral("?"), QStringLiteral("?")) +
                        QStringLiteral(" then 1 else 0 end");
    SqlParams params;
    // The condition names goods and warehouse in this order, the transfer's
    // warehouse twice.
    params << goods << warehouse;                  // journal
    params << goods << warehouse << warehouse;     // transfers
    // Loss, overflow, split head, split line, bundle head and bundle line take one pair each,
    // which makes 2 + 3 + 12 + 2 = 19 values. They are bound by position, so a branch added to the
    // condition needs its values at the same place here.
    for (int i = 0; i < 6; ++i) params << goods << warehouse; // losses … bundle lines
    params << goods << warehouse;                  // stocktakes
    return QueryInt(sql, params) != 0;
}

Outcome<> AddOpeningStock(const PostingContext& ctx, const OpeningStock& e)
{
    if (const Refusal ok = CheckValues(e); !ok) return ok;
    Refusal result = Refusal::Ok();
    RunInTransaction([&] {
        const GoodsRow g = ReadGoods(e.goods);
        if (!g.exists) {
            result = Refusal::Refused(QStringLiteral("该商品信息已不存在！"));
            return;
        }
        if (!RowExists(QStringLiteral("select 1 from kzm_ckxx where ck_sn=? limit 1"), {e.warehouse})) {
            result = Refusal::Refused(QStringLiteral("请选择仓库！"));
            return;
        }
        if (ReadStockRow(e.goods, e.warehouse).exists) {
            result = Refusal::Refused(QStringLiteral("该商品在该仓库已经建账！"));
            return;
        }
        // The month row first: made afterwards it would open with the entry in it.
        AddToMonth(e.date, e.warehouse, e.qty, e.qty * e.cost);
        AddOpeningStockRows(ctx, {e.goods, e.warehouse, e.date, e.qty, e.cost,
                                  AverageWithEntry(g.total, g.average, e.qty, e.cost)});
    });
    return result;
}

Outcome<> ChangeOpeningStock(const OpeningStock& e)
{
    if (const Refusal ok = CheckValues(e); !ok) return ok;
    Refusal result = Refusal::Ok();
    RunInTransaction([&] {
        const StockRow old = ReadStockRow(e.goods, e.warehouse);
        if (!old.exists) {
            result = Refusal::Refused(QStringLiteral("该商品在该仓库还没有建账！"));
            return;
        }
        if (HasStockBusiness(e.goods, e.warehouse)) {
            result = Refusal::Refused(QStringLiteral("该商品发生过业务，不能修改建账信息！"));
            return;
        }
        // A missing goods row does not refuse the change: its total reads as zero, and g.exists is
        // passed on below.
        const GoodsRow g = ReadGoods(e.goods);
        const Money value = e.qty * e.cost;
        // Only the difference is booked: going from 10 at 5 to 12 at 6 adds 2 in quantity and 72 -
        // 50 = 22 in value.
        AddToMonth(e.date, e.warehouse, e.qty - old.qty, value - old.qty * old.cost);
        // The old entry leaves the average first, then the new one joins it.
        const Money otherQty = g.total - old.qty;
        // With 30 in total and 10 of them from the old entry, 20 remain, and the old 10 are taken
        // out as a negative receipt at their own cost. When nothing remains, the new entry's cost
        // becomes the average.
        const Money otherCost =
            otherQty > Money() ? MovingAverage(g.total, g.average, -old.qty, old.cost, -(old.qty * old.cost)) : Money();
        ChangeOpeningStockRows({e.goods, e.warehouse, e.date, e.qty, e.cost,
                                AverageWithEntry(otherQty, otherCost, e.qty, e.cost)},
                               e.qty - old.qty, g.exists);
    });
    return result;
}

Outcome<> DeleteOpeningStock(const PostingContext& ctx, const QString& goods, const QString& warehouse, const QString& date)
{
    Refusal result = Refusal::Ok();
    RunInTransaction([&] {
        const StockRow old = ReadStockRow(goods, warehouse);
        if (!old.exists) {
            result = Refusal::Refused(QStringLiteral("该商品在该仓库还没有建账！"));
            return;
        }
        const QString name = QueryScalar(QStringLiteral("select g_name from kzm_goods where g_sn=? order by id limit 1"), {goods});
        WriteLog(QStringLiteral("删除期初建账商品数据商品编号：") + goods + QStringLiteral("，商品名称：") + name +
                 QStringLiteral("，操作员：") + ctx.operatorName + QStringLiteral("，仓库编号：") + warehouse +
                 QStringLiteral("，库存数量：") + old.qty.toString());
        // The value leaves at the stock row's cost: 10 at 5 is booked as -10 and -50. A zero
        // quantity leaves the month figures untouched.
        if (!old.qty.isZero()) AddToMonth(date, warehouse, -old.qty, -(old.qty * old.cost));
        DeleteOpeningStockRows(goods, warehouse, old.qty);
    });
    return result;
}

} // namespace inventory
