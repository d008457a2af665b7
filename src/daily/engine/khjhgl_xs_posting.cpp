/*
 * Posts one lent line as a sale, in two steps handed to RunPosting. The first reads and checks the
 * lent line and describes the document; the second writes the rows, using that same line and the
 * names found for the parties. The line is shared between the steps through a local variable, so
 * the check has to run before the writing. Within the writing, the receivable returned by the sale
 * header feeds the ledger, the figures and the result.
 */
#include "daily/engine/khjhgl_xs_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/query.h"
#include "core/stockbook.h"
#include "core/textutil.h"
#include "daily/engine/documentkinds.h"
#include "daily/engine/khjhgl_hh_posting.h"
#include "sales/engine/documentkinds.h"
#include "sales/engine/spxs_posting.h"

#include "daily/engine/namespace.h"

namespace daily {

namespace {

using ConversionOutcome = Outcome<LentConversionResult>;

// There is no quantity in the request: the sale is for all that is outstanding. With 3 outstanding
// at a price of 20, q is 3 and due is 60. Customer and warehouse come from the lent line, handler
// and date from the request.
ConversionOutcome ConversionBody(const PostingContext& ctx, const LentConversion& c, const LentLine& line,
                                 const DocumentParties& state)
{
    const Money q = line.outstanding;
    const Money due = c.price * q;
    const QString note = c.note.trimmed();
    // The return number is drawn only now, while the sale's number was already brought in by the
    // caller.
    const QString returnNo = NextDocNo(LentReturnKind(), c.date);

    // The lent line is closed by a return row that carries the price.
    ExecSql(QStringLiteral("insert into kzm_jhgl (kh_sn, ck_sn, u_sn, gl_djh, g_sn, jh_dj, jh_sl, jh_rq, jh_note, jh_flag, "
                           "a_name, t_ph, t_scrq) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'h', ?, ?, ?)"),
            {line.customer, line.warehouse, c.handlerCode, returnNo, line.goods, c.price, Money() - q, c.date,
             SanitizeName(note).left(100) + QStringLiteral("还货：借货转销售"), ctx.operatorName, c.docNo,
             QString::number(line.id)});
    // q was read from this same line, so the subtraction leaves 0 and the line counts as settled.
    // Subtracting more or less than the return row holds would break the match between the two.
    ExecSql(QStringLiteral("update kzm_jhgl set jh_sl=jh_sl-? where id=?"), {q, line.id});

    // The sale of one line.
    WriteSaleLineRow(FullPriceLine(c.docNo, line.goods, c.price, q, due, ctx.operatorName));
    // The receivable can differ from due, depending on the settlement mode, so the steps below
    // must take the returned amount and not work it out again.
    const Money receivable = WriteSettledSaleHeader(ctx,
                                                    {.docNo = c.docNo,
                                                     .customerCode = line.customer,
                                                     .warehouseCode = line.warehouse,
                                                     .handlerCode = c.handlerCode,
                                                     .date = c.date,
                                                     .paid = c.paid,
                                                     .settleMode = c.settleMode,
                                                     .accountCode = c.accountCode,
                                                     .note = note + QStringLiteral("销售：借货转销售"),
                                                     .originalNo = line.docNo},
                                                    due);

    const Outcome<> cash = PostCashEntry(ctx, {c.date, c.docNo, QStringLiteral("商品销售"), c.paid, state.handlerName,
                                               line.customer, state.partnerName, state.warehouseName, state.accountCode,
                                               note, state.accountName});
    // The return row, the sale line and the header are written by now. The refusal must go back to
    // RunPosting, so that the transaction does not end as a success with half a sale.
    if (!cash) return Outcome<LentConversionResult>::Refused(cash.refusal());
    PostLedgerEntry(ctx, {QStringLiteral("kh"), line.customer, c.handlerCode, state.accountName, receivable, c.paid, Money(),
                          Money(), QStringLiteral("XS"), QStringLiteral("借货转销售"), note, c.date, c.docNo});

    // Figures as every sale: the cost at the goods' average.
    const QList<StockLine> stock{{line.goods, q, c.price, due}};
    // The cost is the goods' average over all warehouses, not the warehouse's own kc_cbj by which
    // the lending lists are valued.
    const Money average = Money::fromString(
        QueryScalar(QStringLiteral("select g_pjjj from kzm_goods where g_sn=? order by id limit 1"), {line.goods}));
    const Money cost = q * average;
    // The figures take the receivable, while the movement row below takes the full due and due
    // less cost. With 3 sold at 20 and an average of 12, cost is 36 and the movement row's profit
    // is 24, even if the receivable was settled at 50.
    AddStockFigures(ctx, StockKind::Sale, c.date, line.warehouse, {q, cost, receivable});
    const GoodsLabels labels = ReadGoodsLabels({line.goods});
    AddMovementRows({QStringLiteral("xs"), c.docNo, c.date, state.handlerName, line.warehouse, state.warehouseName,
                     line.customer, state.partnerName},
                    {{line.goods, c.price, q, due, due - cost, ctx.operatorName, QString()}}, labels);
    AddDailyChanges(ctx, c.date, {{line.goods, {}, {}, {}, q, {}, {}}}, labels);

    // The goods left stock when lent: the sold quantity and count only.
    MoveStock(StockKind::LentSold, line.warehouse, stock);
    LogPosting(ctx, QStringLiteral("借货转销售") + c.docNo + QStringLiteral("，共1种商品"));
    return LentConversionResult{returnNo, q, due, receivable};
}

} // namespace

// Both lambdas hold the line by reference; it lives here until RunPosting returns, so neither may
// be kept for later use.
Outcome<LentConversionResult> PostLentConversion(const PostingContext& ctx, const LentConversion& c)
{
    LentLine line;
    // The first failing check decides the message. The outcome of CheckLentLine has another type,
    // so its refusal is wrapped again instead of being returned as it is.
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        const Outcome<LentLine> l = CheckLentLine(c.lentId, c.handlerCode, c.date);
        if (!l) return Outcome<DocumentToCheck>::Refused(l.refusal());
        line = *l;
        // This also guards the writing step: a quantity of 0 or less would give an empty or
        // reversed sale.
        if (line.outstanding <= Money())
            return Outcome<DocumentToCheck>::Refused(QStringLiteral("该借货商品已经全部还货！"));
        // A price of 0 passes, and so does a received amount of 0; only values below 0 are
        // refused.
        if (c.price < Money()) return Outcome<DocumentToCheck>::Refused(QStringLiteral("销售单价不能为负数！"));
        if (c.paid < Money()) return Outcome<DocumentToCheck>::Refused(QStringLiteral("实收金额不能为负数！"));
        // The limit holds in this settlement mode only. For 3 at 20, 61 received is refused and 60
        // accepted; in the other mode 61 goes through and the customer is credited with the
        // excess.
        if (c.settleMode == SaleSettleByPaid && c.paid > c.price * line.outstanding)
            return Outcome<DocumentToCheck>::Refused(QStringLiteral("实收金额不能大于应收金额！"));
        // The sale's parties are checked under the lent line's customer and warehouse, so the
        // caller cannot sell the goods to somebody else.
        DocumentToCheck d;
        d.docNo = c.docNo;
        d.date = c.date;
        d.partner = &CustomerTable();
        d.partnerCode = line.customer;
        d.warehouseCode = line.warehouse;
        d.handlerCode = c.handlerCode;
        d.accountCode = c.accountCode;
        d.accountOffer = AccountOffer::WhileCashBankKept;
        d.accountMissing = QStringLiteral("请选择收款账户！");
        d.handlerMissing = QStringLiteral("经办人不存在，请重新选择经办人！");
        return d;
    };
    return RunPosting<LentConversionResult>(SaleKind(), read, [&](const DocumentParties& state) {
        return ConversionBody(ctx, c, line, state);
    });
}

} // namespace daily
