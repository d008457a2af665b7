/*
 * Checks transfer sale lines and writes them, either as rows of the sale itself or as staged rows
 * of the goods picker. The two adding and the two changing functions run the same check first and
 * pass its refusal on, so a refused line leaves the tables untouched. The amount is worked out
 * here from price and quantity, not taken from the caller.
 */
#include "sales/engine/thxs_lines.h"
#include "sales/engine/documentkinds.h"

#include "core/comm.h"
#include "core/dcomm.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// The first failing test decides the message: supplier, then quantity, then goods. An empty
// supplier code is refused without a query. Only zero is refused as a quantity, so a negative one
// passes, and neither price is tested.
Outcome<> CheckLine(const TransferLineValues& v)
{
    if (v.supplierCode.isEmpty() ||
        !RowExists(QStringLiteral("select 1 from kzm_ghsxx where ghs_sn=? limit 1"), {v.supplierCode}))
        return Outcome<>::Refused(QStringLiteral("请选择供货商！"));
    if (v.qty == Money()) return Outcome<>::Refused(QStringLiteral("数量不能为0！"));
    if (!RowExists(QStringLiteral("select 1 from kzm_goods where g_sn=? limit 1"), {v.goods}))
        return Outcome<>::Refused(QStringLiteral("商品不存在！"));
    return Outcome<>::Ok();
}

} // namespace

Outcome<qint64> AddTransferLine(const PostingContext& ctx, const QString& docNo, const TransferLineValues& v)
{
    if (const Outcome<> ok = CheckLine(v); !ok) return Outcome<qint64>::Refused(ok.refusal());
    const Money amount = v.price * v.qty;
    LineRow line = FullPriceLine(docNo, v.goods, v.price, v.qty, amount, ctx.operatorName);
    line.serials = v.serials;
    // unitPrice takes the transfer price, while the amount comes from the sale price: price 25,
    // transfer price 18 and quantity 4 give an amount of 100, not 72.
    line.unitPrice = v.transferPrice;
    line.transfer = 1;
    line.supplier = v.supplierCode;
    return WriteSaleLineRow(line);
}

Outcome<> ChangeTransferLine(const QString& docNo, qint64 lineId, const TransferLineValues& v)
{
    if (const Outcome<> ok = CheckLine(v); !ok) return ok;
    const Money amount = v.price * v.qty;
    ChangeSaleLineRow(docNo, lineId,
                      {.price = v.price,
                       .qty = v.qty,
                       .amount = amount,
                       .discounted = amount,
                       .unitPrice = v.transferPrice,
                       .serials = v.serials,
                       .supplier = v.supplierCode});
    return Outcome<>::Ok();
}

Outcome<qint64> StageTransferLine(const PostingContext& ctx, const QString& key, const TransferLineValues& v)
{
    if (const Outcome<> ok = CheckLine(v); !ok) return Outcome<qint64>::Refused(ok.refusal());
    ExecSql(QStringLiteral("insert into kzm_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, ghs_sn, g_xlh, yl_djh) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {v.goods, v.price, v.qty, v.price * v.qty, v.transferPrice, ctx.operatorName, v.supplierCode, v.serials, key});
    return LastInsertId();
}

Outcome<> ChangeStagedTransferLine(const QString& key, qint64 id, const TransferLineValues& v)
{
    if (const Outcome<> ok = CheckLine(v); !ok) return ok;
    // Both id and key must match, so an id staged under another window's key changes nothing and
    // is refused below.
    const int changed =
        ExecSql(QStringLiteral("update kzm_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, ts_dzl=?, ghs_sn=?, g_xlh=? "
                               "where id=? and yl_djh=?"),
                {v.price, v.qty, v.price * v.qty, v.transferPrice, v.supplierCode, v.serials, id, key});
    if (changed == 0) return Outcome<>::Refused(QStringLiteral("没有找到要修改的商品，请刷新后重试！"));
    return Outcome<>::Ok();
}

void DeleteTransferLine(const QString& docNo, qint64 lineId)
{
    DeleteSaleLineRow(docNo, lineId);
}

Money DefaultTransferPrice(const QString& goodsSn)
{
    // Stays in force for a rule other than "1" or "2". A column name cannot be bound as a
    // parameter, hence arg() with one of three fixed names.
    QString column = QStringLiteral("g_pjjj");
    if (PurchasePriceRule == QLatin1String("1")) column = QStringLiteral("g_scjj");
    else if (PurchasePriceRule == QLatin1String("2")) column = QStringLiteral("g_jj");
    return QueryMoney(QStringLiteral("select %1 from kzm_goods where g_sn=? order by id limit 1").arg(column), {goodsSn});
}

} // namespace sales
