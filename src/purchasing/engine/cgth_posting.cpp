#include "purchasing/engine/cgth_posting.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/documentread.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "core/query.h"
#include "purchasing/engine/cgjh_rules.h"
#include "core/stockbook.h"
#include "purchasing/engine/cgth_rules.h"
#include "purchasing/engine/documentkinds.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

using Refusal = Outcome<>;

// The return's number, date and the codes it names, for the shared checks;
// a whole return asks besides whether its receipt was returned before.
DocumentToCheck ReturnToCheck(const PurchaseReturn& r)
{
    return {.docNo = r.docNo,
            .date = r.date,
            .partner = &SupplierTable(),
            .partnerCode = r.supplierCode,
            .warehouseCode = r.warehouseCode,
            .handlerCode = r.handlerCode,
            .accountCode = r.accountCode,
            .accountOffer = AccountOffer::WhileCashBankKept,
            .accountMissing = QStringLiteral("请选择收款账户！"),
            .extraCounts = {{QStringLiteral("select count(*) from kzm_jhd where j_sn=? and coalesce(j_th, 0)<>0"),
                             {r.receiptNo}}}};
}

Refusal CheckWholeReturn(const PurchaseReturn& r, const DocumentParties& s)
{
    if (r.wholeReceipt && s.extra.value(0))
        return Refusal::Refused(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    return Refusal::Ok();
}

// Quantities above 0 and prices not below 0 on every goods line.
Refusal CheckLines(const QList<PostingLine>& lines)
{
    for (const PostingLine& l : lines) {
        if (l.goods == kDiscountGoodsSn) continue;
        if (const Refusal ok = CheckReturnLineValues(l.price, l.qty); !ok)
            return Refusal::Refused(QStringLiteral("商品‘%1’：").arg(l.label.name.isEmpty() ? l.goods : l.label.name) +
                                    ok.refusal());
    }
    return Refusal::Ok();
}

// The posting once the return's parties are read and checked (RunPosting).
Outcome<ReturnPostingResult> PostBody(const PurchaseReturn& r, const PostingContext& ctx, const DocumentParties& state)
{
    using Result = Outcome<ReturnPostingResult>;
    if (const Refusal ok = CheckWholeReturn(r, state); !ok) return Result::Refused(ok.refusal());
    const QList<PostingLine> lines = ReadPostingLines(PurchaseReturnKind(), r.docNo);
    if (lines.isEmpty()) return Result::Refused(QStringLiteral("没有可保存的商品！"));
    if (const Refusal ok = CheckLines(lines); !ok) return Result::Refused(ok.refusal());
    if (const Refusal ok = CheckReturnAgainstReceipts(r.docNo, r.supplierCode); !ok) return Result::Refused(ok.refusal());

    // The amount due is what the lines under the number add up to.
    Money due, quantity;
    QList<StockLine> stock;
    QList<DailyChange> changes;
    GoodsLabels labels;
    for (const PostingLine& l : lines) {
        if (l.goodsExists) labels.insert(l.goods, l.label);
        quantity += l.qty;
        if (l.goods == kDiscountGoodsSn) continue;
        due += l.amount;
        changes.append({l.goods, {}, l.qty, {}, {}, {}, {}});
        if (!l.goodsExists) continue;
        // Out of the warehouse at no change of cost; a stock row made here
        // takes the return price.
        stock.append({l.goods, l.qty, l.price, l.amount});
    }
    if (const Refusal ok = CheckStockOut(StockKind::PurchaseReturn, r.warehouseCode, stock); !ok)
        return Result::Refused(ok.refusal());

    CountHandler(r.handlerCode, HandlerCounter::Purchase);

    // Header: the amounts due back and received, negative.
    WritePurchaseReturnHeader({r.docNo, r.supplierCode, r.warehouseCode, r.date, -due, -r.received, r.handlerCode, r.note,
                               ctx.operatorName});

    // What the supplier pays back comes into the account, also when it is nothing.
    const Outcome<> cash = PostCashEntry(ctx, {r.date, r.docNo, QStringLiteral("采购退货"), r.received, state.handlerName,
                                               r.supplierCode, state.partnerName, state.warehouseName, state.accountCode,
                                               r.note, state.accountName});
    if (!cash) return Result::Refused(cash.refusal());

    // Supplier ledger: the balance falls by what the supplier still owes back.
    PostLedgerEntry(ctx, {QStringLiteral("ghs"), r.supplierCode, r.handlerCode, state.accountName, -due, -r.received,
                          Money(), Money(), QStringLiteral("CT"), QStringLiteral("采购退货单"), r.note, r.date,
                          r.docNo});

    // The day's figures go down by the quantity and what was received; the
    // month's stock summary (before the stock moves) by the quantity, the
    // amount due and what was received.
    DayFigures day;
    day.purchaseQty = -quantity;
    day.purchaseAmount = -r.received;
    AddDayFigures(ctx, r.date, day);
    MonthFigures month;
    month.stockQty = -quantity;
    month.stockValue = -due;
    month.purchaseQty = -quantity;
    month.purchaseAmount = -r.received;
    AddMonthFigures(r.date.left(7), r.warehouseCode, month);

    // Movement journal with negative quantities and amounts; the daily changes.
    // A return whose handler no longer exists gets no journal rows, as a receipt.
    if (state.handler) {
        const MovementDocument doc{QStringLiteral("ct"), r.docNo, r.date, state.handlerName, r.warehouseCode,
                                   state.warehouseName, r.supplierCode, state.partnerName.trimmed()};
        QList<MovementLine> journal;
        for (const PostingLine& l : lines)
            journal.append({l.goods, l.price, -l.qty, -l.amount, Money(), ctx.operatorName, QString()});
        AddMovementRows(doc, journal, labels);
    }
    AddDailyChanges(ctx, r.date, changes, labels);

    // Stock and goods totals, line by line.
    MoveStock(StockKind::PurchaseReturn, r.warehouseCode, stock, r.supplierCode);

    // The receipt the return was started from is marked returned.
    if (!r.receiptNo.isEmpty()) MarkReceiptReturned(r.receiptNo);

    const int count = int(changes.size());
    LogPosting(ctx, QStringLiteral("增加采购退货单") + r.docNo + QStringLiteral("，共") + QString::number(count) +
                        QStringLiteral("种商品"));

    ReturnPostingResult result;
    result.lineCount = int(stock.size());
    result.due = due;
    return result;
}

} // namespace

Outcome<ReturnPostingResult> PostPurchaseReturn(const PostingContext& ctx, const PurchaseReturn& r)
{
    return RunPosting<ReturnPostingResult>(PurchaseReturnKind(), ReturnToCheck(r),
                                           [&](const DocumentParties& state) { return PostBody(r, ctx, state); });
}

} // namespace purchasing
