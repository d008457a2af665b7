/*
 * Keeps the open till bill in kzm_lsxssp: finds goods for a typed key, rings them up, changes or
 * removes lines and sums the bill. RingUpGoods and ChangePosLine share one stock rule,
 * WithinStock, and feed it the quantity the bill would hold afterwards, with BillQtyOf giving what
 * is there already. Both work out the amount with ExactProduct and write it in the same
 * transaction as the check. Two further helpers serve the screen, one listing recent customers and
 * one storing the grid's font size.
 */
#include "pos/engine/posxs_lines.h"

#include "core/comm.h"
#include "core/exactproduct.h"
#include "core/ledger.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/search.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/spxs_lines.h"

#include "pos/engine/namespace.h"

namespace pos {

namespace {

const QString kShortOfStock = QStringLiteral("库存不足，不能销售！");

// Whether the bill may hold `billQty` of the goods: always when the books
// sell without stock, else not more than the warehouse's stock.
bool WithinStock(const QString& warehouseCode, const QString& goodsCode, Money billQty)
{
    if (FlagOn(AllowSaleWithoutStock)) return true;
    const Money stock =
        QueryMoney(QStringLiteral("select kc_sl from kzm_kcsp where ck_sn=? and g_sn=? order by id"), {warehouseCode, goodsCode});
    // The last piece may be sold: with a stock of 5 a bill quantity of 5 passes and 6 does not.
    return billQty <= stock;
}

// ChangePosLine passes the line it is about to rewrite as `exceptLine`, so the old quantity is not
// counted beside the new one. The default 0 leaves no line out as long as no row has id 0.
Money BillQtyOf(const QString& docNo, const QString& goodsCode, qint64 exceptLine = 0)
{
    return QueryMoney(QStringLiteral("select sum(ls_sl) from kzm_lsxssp where gl_djh=? and g_sn=? and id<>?"),
                      {docNo, goodsCode, exceptLine});
}

} // namespace

SqlText PosGoodsSql(const QString& warehouseCode, const QString& key)
{
    const SqlText match = KeywordCondition({QStringLiteral("g.g_sn"), QStringLiteral("g.g_name"),
                                            QStringLiteral("coalesce(g.g_jm,'')"), QStringLiteral("coalesce(g.g_sptm,'')")},
                                           key);
    const bool stockOnly = !FlagOn(AllowSaleWithoutStock) || QuantityDecimalsText == QLatin1String("1");
    SqlText s{QStringLiteral("select g.*, k.kc_sl from kzm_goods g join kzm_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? "
                             "where g.g_sn<>? and coalesce(g.g_jy,0)=0 and ") +
                  match.sql + (stockOnly ? QStringLiteral(" and k.kc_sl>0") : QString()) +
                  QStringLiteral(" order by g.g_sn"),
              {warehouseCode, kDiscountGoodsSn}};
    // The keyword condition stands after the two placeholders of the base query, so its parameters
    // have to be appended after the warehouse and the discount item.
    s.params += match.params;
    return s;
}

SqlText PosBillLinesSql(const QString& docNo)
{
    return {QStringLiteral("select l.id, l.gl_djh, l.g_sn, g.g_name, g.dw_name, g.gg_name, g.g_jj, g.g_sj, g.g_sccs, "
                           "l.ls_dj, l.ls_sl, l.ls_dzl, l.ls_dhdj, l.ls_zje, l.ls_zhje, l.a_name, l.ls_dhbz, l.ghs_sn, "
                           "l.gl_djh2, l.t_ph, l.t_scrq from kzm_lsxssp l left join kzm_goods g on g.g_sn=l.g_sn "
                           "where l.gl_djh=? order by l.id"),
            {docNo}};
}

Outcome<qint64> RingUpGoods(const PostingContext& ctx, const QString& docNo, const QString& warehouseCode,
                            const QString& goodsCode, Money qty)
{
    if (qty <= Money()) return Outcome<qint64>::Refused(QStringLiteral("数量必须大于0，请重新输入！"));
    return RunInTransaction([&]() -> Outcome<qint64> {
        // What is already on the bill counts too. With a stock of 5 and 3 on the bill, ringing up
        // 3 more makes 6 and is refused, though the new 3 alone would fit.
        if (!WithinStock(warehouseCode, goodsCode, BillQtyOf(docNo, goodsCode) + qty))
            return Outcome<qint64>::Refused(kShortOfStock);
        Query q(QStringLiteral("PosLineOfGoods"));
        q.setSql(QStringLiteral("select id, ls_dj, ls_sl, ls_dzl from kzm_lsxssp where gl_djh=? and g_sn=? order by id"),
                 {docNo, goodsCode});
        q.open();
        if (HasRow(&q)) {
            const qint64 id = q.integer(QStringLiteral("id"));
            const Money newQty = q.money(QStringLiteral("ls_sl")) + qty;
            // The amount is rebuilt from the whole new quantity instead of adding to the old
            // amount, so roundings do not pile up. Price 10 at rate 0.9 with 2 on the bill and 1
            // more gives 27. Price and rate do not depend on the quantity and are not passed on.
            const Money amount = ExactProduct({q.money(QStringLiteral("ls_dj")), q.money(QStringLiteral("ls_dzl")), newQty});
            ChangeSaleLineRow(docNo, id, {.qty = newQty, .amount = amount, .discounted = amount});
            return id;
        }
        Money price = QueryMoney(QStringLiteral("select g_sj from kzm_goods where g_sn=? order by id"), {goodsCode});
        if (UseLastSalesPrice == QLatin1String("1")) {
            const QString last = LastRetailPrice(goodsCode);
            // An empty text means there is no last retail price; the goods' own g_sj then stays in
            // force.
            if (!last.isEmpty()) price = Money::fromString(last);
        }
        const Money amount = ExactProduct({price, qty});
        LineRow line = FullPriceLine(docNo, goodsCode, price, qty, amount, ctx.operatorName);
        line.unitPrice = price;
        return WriteSaleLineRow(line);
    });
}

// The bounds themselves are valid: a rate of 0 or 1 and a quantity of 0 stay as typed, while a
// rate of 1.2 or -0.5 becomes 1. The price is not touched here; ChangePosLine refuses a bad one.
PosLineValues ResetPosLineValues(PosLineValues v)
{
    if (v.qty < Money()) v.qty = Money(1);
    if (v.rate < Money() || v.rate > Money(1)) v.rate = Money(1);
    return v;
}

Outcome<> ChangePosLine(const QString& docNo, const QString& warehouseCode, qint64 lineId, PosLineValues v)
{
    v = ResetPosLineValues(v);
    if (v.price <= Money()) return Outcome<>::Refused(QStringLiteral("单价必须大于0，请重新输入！"));
    return RunInTransaction([&]() -> Outcome<> {
        // Matching id and bill number together keeps a line of another bill from being changed.
        // The goods code for the stock check comes from the row itself, not from the caller.
        const QString goods =
            QueryScalar(QStringLiteral("select g_sn from kzm_lsxssp where id=? and gl_djh=?"), {lineId, docNo});
        if (goods.isEmpty()) return Outcome<>::Refused(QStringLiteral("没有找到要修改的商品，请刷新后重试！"));
        if (!WithinStock(warehouseCode, goods, BillQtyOf(docNo, goods, lineId) + v.qty))
            return Outcome<>::Refused(kShortOfStock);
        // Taken from all three factors and not as unitPrice times quantity: unitPrice is rounded
        // on its own, and multiplying it would carry that rounding into the amount.
        const Money amount = ExactProduct({v.price, v.rate, v.qty});
        ChangeSaleLineRow(docNo, lineId,
                          {.price = v.price,
                           .qty = v.qty,
                           .amount = amount,
                           .rate = v.rate,
                           .discounted = amount,
                           .unitPrice = ExactProduct({v.price, v.rate})});
        return Outcome<>::Ok();
    });
}

int DeletePosLine(const QString& docNo, qint64 lineId)
{
    return DeleteSaleLineRow(docNo, lineId);
}

int ClearPosBill(const QString& docNo)
{
    return DeleteSaleLineRows(docNo);
}

Money PosBillTotal(const QString& docNo)
{
    // Rounds the sum, not each line: amounts of 0.333 and 0.333 give 0.67, not 0.66. BillTotal
    // rounds the same way, so the screen and the held header agree.
    return QueryMoney(QStringLiteral("select sum(ls_zje) from kzm_lsxssp where gl_djh=?"), {docNo}).rounded(2);
}

int PosBillLineCount(const QString& docNo)
{
    return int(QueryInt(QStringLiteral("select count(*) from kzm_lsxssp where gl_djh=?"), {docNo}));
}

Money RoundOffLimit(const QString& operatorName)
{
    return QueryMoney(QStringLiteral("select a_zreoje from kzm_admin where a_name=? order by id"), {operatorName});
}

} // namespace pos

namespace pos {

SqlText RecentCustomersSql()
{
    // The limit of ten applies before forbidden customers are dropped, so fewer than ten can come
    // back. A customer's newest sale is the one with the greatest document number; no date is
    // compared.
    return {QStringLiteral("select k.*, t.djh from kzm_khxx k join (select ghs_sn, max(gl_djh) as djh from kzm_goodslist "
                           "where gl_flag='xs' and gl_djh<>'' group by ghs_sn order by max(gl_djh) desc limit 10) t "
                           "on t.ghs_sn=k.kh_sn where coalesce(k.kh_forbid,0)=0 order by t.djh desc"),
            {}};
}

void SavePosFontSize(int size)
{
    // Delete and insert share a transaction, so a failed insert does not lose the size stored
    // before.
    RunInTransaction([&] {
        ExecSql(QStringLiteral("delete from kzm_posfont"));
        ExecSql(QStringLiteral("insert into kzm_posfont (font_size) values (?)"), {QString::number(size)});
    });
}

int PosFontSize()
{
    bool ok = false;
    const int size = QueryScalar(QStringLiteral("select font_size from kzm_posfont order by id")).trimmed().toInt(&ok);
    // A missing row, a text that is no number, and a size of 0 or below all fall back to 14.
    return ok && size > 0 ? size : 14;
}

} // namespace pos
