#include "sales/engine/xsth_posting.h"
#include "core/lookups.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/documentread.h"
#include "sales/engine/documentkinds.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/stockbook.h"

#include "sales/engine/namespace.h"

namespace sales {

namespace {


using Refusal = Outcome<>;
using ReturnResult = Outcome<CustomerReturnResult>;

// The return's number, date and the codes it names; a whole return asks
// besides whether its sale was returned whole before, and whether it exists.
DocumentToCheck ReturnToCheck(const CustomerReturn& r)
{
    return {.docNo = r.docNo,
            .date = r.date,
            .partner = &CustomerTable(),
            .partnerCode = r.customerCode,
            .warehouseCode = r.warehouseCode,
            .handlerCode = r.handlerCode,
            .accountCode = r.accountCode,
            .accountOffer = AccountOffer::WhileCashBankKept,
            .accountMissing = QStringLiteral("请选择付款账户！"),
            .extraCounts = {{QStringLiteral("select count(*) from kzm_lsxsd where gl_djh=? and coalesce(ls_th, 0)<>0"),
                             {r.wholeSaleNo}},
                            {QStringLiteral("select count(*) from kzm_lsxsd where gl_djh=?"), {r.wholeSaleNo}}},
            .handlerMissing = QStringLiteral("经办人不存在，请重新选择经办人！")};
}

// The posting once the return's parties are read and checked (RunPosting).
ReturnResult PostBody(const CustomerReturn& r, const PostingContext& ctx, const DocumentParties& state)
{
    const bool whole = !r.wholeSaleNo.isEmpty();
    if (whole && state.extra.value(0))
        return ReturnResult::Refused(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    if (whole && !state.extra.value(1)) return ReturnResult::Refused(QStringLiteral("没有找到销售单：") + r.wholeSaleNo);
    const QList<PostingLine> lines = ReadPostingLines(CustomerReturnKind(), r.docNo);
    if (lines.isEmpty()) return ReturnResult::Refused(QStringLiteral("单据中没有发生业务，不能保存！"));

    // The amount due is the sale's receivable for a whole return, else what
    // the lines add up to.
    Money lineDue, quantity, cost, preset;
    QList<StockLine> stock;
    GoodsLabels labels;
    QList<MovementLine> journal;
    QList<DailyChange> changes;
    for (const PostingLine& l : lines) {
        quantity += l.qty;
        cost += l.qty * l.average;
        preset += l.qty * l.preset;
        if (l.goodsExists) labels.insert(l.goods, l.label);
        journal.append({l.goods, l.price, -l.qty, -l.amount, l.qty * l.average - l.amount, l.operatorName, l.serials,
                        l.batch, l.qty});
        if (l.qty > Money()) changes.append({l.goods, {}, {}, {}, {}, l.qty, {}});
        if (l.goods == kDiscountGoodsSn) continue; // balances the total, never stocked
        lineDue += l.amount;
        if (l.goodsExists) stock.append({l.goods, l.qty, l.price, l.amount, l.preset});
    }
    const Money due =
        whole ? QueryMoney(QStringLiteral("select ls_yfje from kzm_lsxsd where gl_djh=? order by id limit 1"),
                           {r.wholeSaleNo})
              : lineDue;
    const Money profit = preset - due;

    // A return counts for the handler like a sale.
    CountHandler(r.handlerCode, HandlerCounter::Sale);

    // Header: the amounts due back and refunded, negative.
    WriteCustomerReturnHeader(ctx, {.docNo = r.docNo,
                                    .customerCode = r.customerCode,
                                    .warehouseCode = r.warehouseCode,
                                    .date = r.date,
                                    .due = -due,
                                    .refunded = -r.refund,
                                    .handlerCode = r.handlerCode,
                                    .note = r.note,
                                    .profit = profit});

    // The refund leaves the account, also when it is nothing.
    const Outcome<> cash = PostCashEntry(ctx, {r.date, r.docNo, QStringLiteral("顾客退货"), -r.refund, state.handlerName,
                                               r.customerCode, state.partnerName, state.warehouseName, state.accountCode,
                                               r.note, state.accountName});
    if (!cash) return ReturnResult::Refused(cash.refusal());

    // Customer ledger: the balance falls by what is not refunded.
    PostLedgerEntry(ctx, {QStringLiteral("kh"), r.customerCode, r.handlerCode, state.accountName, -due, -r.refund, Money(),
                          Money(), QStringLiteral("XT"), QStringLiteral("顾客退货单"), r.note, r.date, r.docNo});

    // The day's figures and the month's summary, before the stock moves: the
    // sales quantity, amount, cost (at the goods' average) and profit go down,
    // the month's stock comes back at that cost.
    AddStockFigures(ctx, StockKind::CustomerReturn, r.date, r.warehouseCode, {quantity, cost, due});

    // Movement journal (negative quantities and amounts, gl_sysl what came
    // back) and the daily changes.
    AddMovementRows({QStringLiteral("xt"), r.docNo, r.date, state.handlerName, r.warehouseCode, state.warehouseName,
                     r.customerCode, state.partnerName},
                    journal, labels);
    AddDailyChanges(ctx, r.date, changes, labels);

    // The goods back into the warehouse, costs unchanged.
    MoveStock(StockKind::CustomerReturn, r.warehouseCode, stock);

    // The sale handed over whole is marked returned.
    if (whole) MarkSaleReturned(r.wholeSaleNo);

    LogPosting(ctx, QStringLiteral("增加销售退货单") + r.docNo + QStringLiteral("，共") + QString::number(lines.size()) +
                        QStringLiteral("种商品"));

    CustomerReturnResult result;
    result.lineCount = int(lines.size());
    result.due = due;
    result.profit = profit;
    return result;
}

} // namespace

Outcome<CustomerReturnResult> PostCustomerReturn(const PostingContext& ctx, const CustomerReturn& r)
{
    return RunPosting<CustomerReturnResult>(CustomerReturnKind(), ReturnToCheck(r),
                                            [&](const DocumentParties& state) { return PostBody(r, ctx, state); });
}

} // namespace sales
