/*
 * Works on sales lines in three places: lines being entered in kzm_lsxssp, parked ones in
 * kzm_lsxssptemp and those of waiting sales in kzm_shsp. Parking copies the live lines out and
 * deletes them, and unparking goes the other way. Edits to a waiting sale run inside
 * ChangeWhileWaiting and recompute the due once the lines have been written. CheckSaleSave only
 * judges the values it is given.
 */
#include "sales/engine/spxs_lines.h"
#include "core/exactproduct.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/waitingdocs.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "masterdata/engine/goodslookup.h"
#include "sales/engine/spxs_posting.h"
#include "sales/engine/spxs_rules.h"
#include "sales/engine/documentkinds.h"

#include <QRegularExpression>

#include "sales/engine/namespace.h"

namespace sales {

namespace {
// Every query on the parking table pairs this flag with the key, so rows with another flag or key
// are left alone.
const QString kParkedFlag = QStringLiteral("XS");
} // namespace

// Takes the line with the highest id without joining the sale's header, so a line of a sale still
// being entered counts as well.
QString LastRetailPrice(const QString& goodsCode)
{
    return QueryScalar(QStringLiteral("select ls_dj from kzm_lsxssp where g_sn=? order by id desc limit 1"), {goodsCode});
}

Money DefaultSalePrice(const QString& goodsSn)
{
    if (UseLastSalesPrice == QLatin1String("1")) {
        const QString last = LastRetailPrice(goodsSn);
        // Empty text means that the goods have no sales line yet, and the preset price is used
        // instead.
        if (!last.isEmpty()) return Money::fromString(last);
    }
    return QueryMoney(QStringLiteral("select g_sj from kzm_goods where g_sn=? order by id limit 1"), {goodsSn});
}

qint64 AddSaleLine(const PostingContext& ctx, const QString& docNo, const QString& goodsSn, Money price)
{
    return SaleKind().addLine(ctx, docNo, {.goods = goodsSn, .qty = Money(1), .price = price});
}

Outcome<qint64> AddSaleLineByBarcode(const PostingContext& ctx, const QString& docNo, const QString& barcode)
{
    const QString goods = GoodsByBarcode(barcode);
    if (goods.isEmpty()) return Outcome<qint64>::Refused(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
    return AddSaleLine(ctx, docNo, goods, DefaultSalePrice(goods));
}

void DeleteSaleLine(const QString& docNo, qint64 lineId)
{
    DeleteSaleLineRow(docNo, lineId);
}

bool SaleHasGoodsLines(const QString& docNo)
{
    // Discount rows do not count: a sale holding nothing else gives false.
    return RowExists(QStringLiteral("select id from kzm_lsxssp where gl_djh=? and g_sn<>? limit 1"), {docNo, kDiscountGoodsSn});
}

bool HasParkedSale(const QString& key)
{
    return RowExists(QStringLiteral("select g_sn from kzm_lsxssptemp where ls_flag=? and yl_djh=? limit 1"),
                     {kParkedFlag, key});
}

int ParkSale(const PostingContext& ctx, const QString& key, const QString& docNo)
{
    return RunInTransaction([&] {
        // Parking replaces what the key held before: 3 lines parked over 5 leave 3.
        ExecSql(QStringLiteral("delete from kzm_lsxssptemp where ls_flag=? and yl_djh=?"), {kParkedFlag, key});
        // Amounts and rates are copied as stored, not recomputed. The operator recorded is the one
        // who parks, not the one on the original line.
        ExecSql(QStringLiteral("insert into kzm_lsxssptemp (g_sn, ls_dj, ls_sl, ls_zje, a_name, ls_dzl, ls_zhje, ls_flag, t_ph, "
                               "yl_djh) select g_sn, ls_dj, ls_sl, ls_zje, ?, ls_dzl, ls_zhje, ?, t_ph, ? from kzm_lsxssp "
                               "where gl_djh=? order by id"),
                {ctx.operatorName, kParkedFlag, key, docNo});
        // Has to be counted before the delete below, after which the result would be 0.
        const int n = int(QueryInt(QStringLiteral("select count(*) from kzm_lsxssp where gl_djh=?"), {docNo}));
        DeleteSaleLineRows(docNo);
        return n;
    });
}

int UnparkSale(const QString& key, const QString& docNo)
{
    return RunInTransaction([&] {
        const int n = int(QueryInt(QStringLiteral("select count(*) from kzm_lsxssptemp where ls_flag=? and yl_djh=?"),
                                   {kParkedFlag, key}));
        LineSource parked = SaleLineColumns();
        // Sorting by id brings the lines back in the order they were parked. Nothing here removes
        // lines that the sale already has.
        parked.from = QStringLiteral("kzm_lsxssptemp where ls_flag=? and yl_djh=? order by id");
        parked.params = {kParkedFlag, key};
        CopySaleLines(docNo, parked);
        ExecSql(QStringLiteral("delete from kzm_lsxssptemp where ls_flag=? and yl_djh=?"), {kParkedFlag, key});
        return n;
    });
}

void ClearParkedSale(const QString& key)
{
    ExecSql(QStringLiteral("delete from kzm_lsxssptemp where ls_flag=? and yl_djh=?"), {kParkedFlag, key});
}

Outcome<> CheckSaleSave(const SaleSaveCheck& c)
{
    if (c.lineCount <= 0) return Outcome<>::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));
    // Text in the customer field is not enough: a name that was typed but not picked is refused
    // too.
    if (c.customerText.trimmed().isEmpty() || !c.customerPicked) return Outcome<>::Refused(QStringLiteral("请选择客户！"));
    // The entry 新增经办人..... is treated as no handler chosen.
    if (c.handlerText.isEmpty() || c.handlerText == QStringLiteral("新增经办人....."))
        return Outcome<>::Refused(QStringLiteral("请选择经办人！"));
    if (c.warehouseText.isEmpty()) return Outcome<>::Refused(QStringLiteral("请选择仓库！"));
    return Outcome<>::Ok();
}

// --- waiting sales ------------------------------------------------------------------

Money SaleLineAmount(Money price, Money rate, Money quantity)
{
    // All three factors go in together so that rounding happens once. Price 1.2345, rate 0.5 and
    // quantity 10 give 6.1725; rounding the discounted price to 0.6172 first would give 6.1720.
    return ExactProduct({price, rate, quantity});
}

namespace {

const QString kNoSuchLine = QStringLiteral("没有找到要修改的商品，请刷新后重试！");

void RecomputePendingSaleDue(const QString& docNo)
{
    RecomputeWaitingDue(SaleKind(), docNo, kDiscountGoodsSn);
}

// Matches the id together with the document number, so a line of another sale is not accepted.
bool IsLineOf(const QString& docNo, qint64 lineId)
{
    return RowExists(QStringLiteral("select id from kzm_shsp where id=? and gl_djh=?"), {lineId, docNo});
}

} // namespace

// Neither checks that the sale is still waiting nor updates its due. The caller has to do both, as
// CopyStagedLinesToPendingSale does.
int CopyLinesToWaitingSale(const QString& docNo, const LineSource& s)
{
    return CopyWaitingLines(docNo, {s.goods, s.price, s.qty, s.amount, s.rate, s.discounted, s.operatorName, s.batch,
                                    s.from, s.params});
}

Money PendingSaleDue(const QString& docNo)
{
    // The sum over no rows is null in SQL; coalesce turns it into 0 for a sale without goods
    // lines.
    return QueryMoney(QStringLiteral("select coalesce(sum(sh_zje), 0) from kzm_shsp where gl_djh=? and g_sn<>?"),
                      {docNo, kDiscountGoodsSn});
}

Outcome<> ChangePendingSaleLine(const QString& docNo, qint64 lineId, const SaleLineValues& v)
{
    return ChangeWhileWaiting(SaleKind(), docNo, [&]() -> Outcome<> {
        if (!IsLineOf(docNo, lineId)) return Outcome<>::Refused(kNoSuchLine);
        const Money amount = SaleLineAmount(v.price, v.rate, v.quantity);
        // Amount and discounted amount both hold the value after the discount: price 50, rate 0.9
        // and quantity 2 store 90 in each, while the price stays 50.
        ChangeWaitingLine(docNo, lineId, {.price = v.price, .qty = v.quantity, .amount = amount, .discounted = amount,
                                          .rate = v.rate, .batch = v.orderNo});
        // Receives only the document number, not the new figures, so it has to run after the line
        // is written.
        RecomputePendingSaleDue(docNo);
        return Outcome<>::Ok();
    });
}

Outcome<bool> DeletePendingSaleLine(const QString& docNo, qint64 lineId)
{
    return ChangeWhileWaiting(SaleKind(), docNo, [&]() -> Outcome<bool> {
        if (!IsLineOf(docNo, lineId)) return Outcome<bool>::Refused(kNoSuchLine);
        DeleteWaitingLine(docNo, lineId);
        // Any remaining row counts, discount rows included, so the header goes only with the very
        // last row. The result tells the caller whether the whole sale is gone.
        const bool last = !RowExists(QStringLiteral("select id from kzm_shsp where gl_djh=?"), {docNo});
        if (last) DeleteWaitingHeader(SaleKind(), docNo);
        else RecomputePendingSaleDue(docNo);
        return last;
    });
}

Outcome<int> CopyStagedLinesToPendingSale(const QString& key, const QString& docNo)
{
    return ChangeWhileWaiting(SaleKind(), docNo, [&]() -> Outcome<int> {
        LineSource staged = StagedLines();
        staged.batch = QStringLiteral("t_ph");
        staged.from = QStringLiteral("kzm_tempspxf where yl_djh=? order by id");
        staged.params = {key};
        const int n = CopyLinesToWaitingSale(docNo, staged);
        ExecSql(QStringLiteral("delete from kzm_tempspxf where yl_djh=?"), {key});
        // One recalculation after the whole copy covers all the appended lines.
        RecomputePendingSaleDue(docNo);
        return n;
    });
}

Outcome<> DeletePendingSale(const QString& docNo)
{
    return ChangeWhileWaiting(SaleKind(), docNo, [&]() -> Outcome<> {
        DeleteWaitingDocument(SaleKind(), docNo);
        return Outcome<>::Ok();
    });
}

} // namespace sales
