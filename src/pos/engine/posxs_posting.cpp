#include "pos/engine/posxs_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/documentread.h"
#include "core/posting.h"
#include "core/stockbook.h"
#include "core/lookups.h"
#include "sales/engine/documentkinds.h"

#include "pos/engine/namespace.h"

namespace pos {

namespace {

using PosSaleOutcome = Outcome<PosSaleResult>;

// The bill's number, today and the codes it names, for the shared checks; a
// number already standing as a counter bill (paid or held) is refused too.
DocumentToCheck PosSaleToCheck(const PostingContext& ctx, const PosSale& s)
{
    DocumentToCheck d;
    d.docNo = s.docNo;
    d.date = ctx.time.left(10);
    d.partner = &CustomerTable();
    d.partnerCode = s.customerCode;
    d.warehouseCode = s.warehouseCode;
    d.handlerCode = s.handlerCode;
    d.accountCode = s.accountCode;
    d.accountOffer = AccountOffer::WhileCashBankKept;
    d.accountMissing = QStringLiteral("付款方式不存在，请重新选择付款方式！");
    d.handlerMissing = QStringLiteral("导购员不存在，请重新选择导购员！");
    d.extraCounts = {{QStringLiteral("select count(*) from kzm_posxsd where gl_djh=?"), {s.docNo}}};
    return d;
}

// What of the tendered money stays in the account: a stored-value card pays
// from the member's card, not into the till.
Money IntoAccount(const PosSale& s, Money received)
{
    Money card;
    if (s.kind == PaymentKind::StoredValueCard) card = s.tendered;
    else if (s.kind == PaymentKind::Combined) card = s.storedValue;
    return received - qMin(card, received);
}

// The bill's money columns pos_xj, pos_czk, pos_yhk, pos_djq by the kind.
QList<Money> KindColumns(const PosSale& s)
{
    switch (s.kind) {
    case PaymentKind::Cash: return {s.tendered, Money(), Money(), Money()};
    case PaymentKind::StoredValueCard: return {Money(), s.tendered, Money(), Money()};
    case PaymentKind::BankCard: return {Money(), Money(), s.tendered, Money()};
    case PaymentKind::Voucher: return {Money(), Money(), Money(), s.tendered};
    case PaymentKind::Combined: return {s.tendered, s.storedValue, s.bankCard, s.voucher};
    }
    return {Money(), Money(), Money(), Money()};
}

PosSaleOutcome PostPosBody(const PostingContext& ctx, const PosSale& s, const DocumentParties& state)
{
    if (state.extra.value(0)) return PosSaleOutcome::Refused(QStringLiteral("单据号%1已经保存过了").arg(s.docNo));
    const QList<PostingLine> lines = ReadPostingLines(SaleKind(), s.docNo);
    if (lines.isEmpty()) return PosSaleOutcome::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));

    const QString date = ctx.time.left(10);
    Money sum, quantity, cost, discount, profit;
    QList<StockLine> stock;
    GoodsLabels labels;
    QList<MovementLine> journal;
    QList<DailyChange> changes;
    for (const PostingLine& l : lines) {
        sum += l.amount;
        quantity += l.qty;
        cost += l.qty * l.average;
        discount += l.price * l.qty - l.amount;
        profit += l.amount - l.qty * l.average;
        if (l.goodsExists) labels.insert(l.goods, l.label);
        journal.append({l.goods, l.price, l.qty, l.amount, l.amount - l.qty * l.average, l.operatorName, l.serials,
                        l.batch});
        if (l.qty > Money()) changes.append({l.goods, {}, {}, {}, l.qty, {}, {}});
        if (l.goods != kDiscountGoodsSn && l.goodsExists) stock.append({l.goods, l.qty, l.price, l.amount, l.preset});
    }

    // The money: payable from the lines, the round-off within the cashier's
    // limit as it stands now, enough tendered.
    PosSaleResult r;
    r.lineCount = int(lines.size());
    r.total = BillTotal(sum);
    r.payable = PosPayable(sum, s.paymentDecimals);
    static const KeptSql limitRead(u"select a_zreoje from kzm_admin where a_name=? order by id");
    const QString limitText = [&] {
        Statement q(limitRead);
        q.bind(ctx.operatorName);
        return q.next() ? q.textAt(0) : QString();
    }();
    const Money limit = MoneyOfScalar(limitText, limitRead.text());
    if (const Outcome<> ok = CheckRoundOff(r.payable, s.roundOff, limit); !ok)
        return PosSaleOutcome::Refused(ok.refusal());
    const Money tendered = s.kind == PaymentKind::Combined ? s.tendered + s.storedValue + s.bankCard + s.voucher
                                                           : s.tendered;
    const Outcome<Money> change = PaymentChange(r.payable, s.roundOff, tendered);
    if (!change) return PosSaleOutcome::Refused(change.refusal());
    r.change = *change;
    // The cents the payment decimals cut are written off as the cashier's
    // round-off is: the bill's 抹零, on the counter bill, the sale's header
    // and the receipt, so that what was received and what was written off
    // add up to the total of the lines.
    r.writtenOff = PayableCut(sum, s.paymentDecimals) + s.roundOff;
    r.received = r.total - r.writtenOff;

    // Under the books' lock: the bill's quantity of each goods against the stock.
    if (const Outcome<> ok = CheckStockOut(StockKind::Sale, s.warehouseCode, stock); !ok)
        return PosSaleOutcome::Refused(QStringLiteral("库存不足，不能销售！\n") + ok.refusal());

    // The columns hold 200 characters on either engine.
    const QString note = s.note.trimmed().left(200);
    CountHandler(s.handlerCode, HandlerCounter::Sale);

    // The counter's own records: the lines copied, then the bill.
    static const KeptSql copyLines(
        u"insert into kzm_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, a_name, g_xlh) "
        u"select gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, g_xlh from kzm_lsxssp where gl_djh=? "
        u"order by id");
    Statement(copyLines).bind(s.docNo).exec();
    const QList<Money> kinds = KindColumns(s);
    static const KeptSql bill(
        u"insert into kzm_posxsd (gl_djh, hy_sn, pos_xsrq, kh_sn, ck_sn, pos_yfje, pos_sfje, pos_mlje, pos_yhje, "
        u"pos_yhzkje, a_name, u_sn, pos_note, pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, pos_rjid, pos_bcjf, "
        u"pos_jfye, pos_zlje, pos_zjf) values (?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 0, ?, 0)");
    Statement(bill)
        .values(s.docNo, ctx.time, s.customerCode, s.warehouseCode, r.received, r.received, r.writtenOff, r.writtenOff,
                r.writtenOff + discount, ctx.operatorName, s.handlerCode, note, int(s.kind), kinds[0], kinds[1],
                kinds[2], kinds[3], r.change)
        .exec();

    // The sale's header: worth what was received, what was written off its
    // discount, the profit at the goods' average cost.
    WriteSaleHeader(ctx, {.docNo = s.docNo,
                          .customerCode = s.customerCode,
                          .warehouseCode = s.warehouseCode,
                          .date = date,
                          .due = r.received,
                          .paid = r.received,
                          .discount = r.writtenOff,
                          .handlerCode = s.handlerCode,
                          .note = note,
                          .profit = profit,
                          .till = SaleHeader::TillPayment{int(s.kind), kinds[0], kinds[1], kinds[2], kinds[3]}});

    // The money into the account that took it, its journal row naming it.
    const Outcome<> cash =
        PostCashEntry(ctx, {date, s.docNo, QStringLiteral("前台销售"), IntoAccount(s, r.received), state.handlerName,
                            s.customerCode, state.partnerName, state.warehouseName, state.accountCode, note, state.accountName});
    if (!cash) return PosSaleOutcome::Refused(cash.refusal());

    // Customer ledger: due and paid the bill's total before anything was
    // written off, so the balance stays.
    PostLedgerEntry(ctx, {QStringLiteral("kh"), s.customerCode, s.handlerCode, state.accountName, r.total, r.total,
                          Money(), Money(), QStringLiteral("XS"), QStringLiteral("POS销售单"), s.paymentNote.left(200), date,
                          s.docNo});

    // Figures before the stock moves, then the journal, the changes and the stock.
    AddStockFigures(ctx, StockKind::Sale, date, s.warehouseCode, {quantity, cost, r.received});
    AddMovementRows({QStringLiteral("xs"), s.docNo, ctx.time, state.handlerName, s.warehouseCode, state.warehouseName,
                     s.customerCode, state.partnerName},
                    journal, labels);
    AddDailyChanges(ctx, date, changes, labels);
    MoveStock(StockKind::Sale, s.warehouseCode, stock);

    LogPosting(ctx, QStringLiteral("增加POS销售单") + s.docNo + QStringLiteral("，共") + QString::number(r.lineCount) +
                        QStringLiteral("种商品"));
    return r;
}

} // namespace

Outcome<PosSaleResult> PostPosSale(const PostingContext& ctx, const PosSale& sale)
{
    return RunPosting<PosSaleResult>(SaleKind(), PosSaleToCheck(ctx, sale),
                                     [&](const DocumentParties& state) { return PostPosBody(ctx, sale, state); });
}

} // namespace pos
