#include "purchasing/engine/cgjh_posting.h"
#include "core/lookups.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/documentread.h"
#include "core/waitingdocs.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/oplog.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/textutil.h"
#include "core/stockbook.h"
#include "purchasing/engine/cgjh_rules.h"
#include "purchasing/engine/documentkinds.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {


// Everything a posting writes, whichever way the document arrives.
struct Posting {
    PurchaseReceipt r;
    PostingContext ctx;
    QString ledgerText;    // k_djtxt
    QString ledgerNote;    // k_note
    QString logText;       // prefix of the log text; the count follows
    QString logSuffix;
    bool countHandler = true;
    Money pendingPayable;  // the waiting header's payable (an audit)
};

// The receipt's number, date and the codes it names, for the shared checks.
DocumentToCheck ReceiptToCheck(const PurchaseReceipt& r)
{
    return {.docNo = r.docNo,
            .date = r.date,
            .partner = &SupplierTable(),
            .partnerCode = r.supplierCode,
            .warehouseCode = r.warehouseCode,
            .handlerCode = r.handlerCode,
            .accountCode = r.accountCode,
            .accountOffer = AccountOffer::WhileCashBankKept,
            .accountMissing = QStringLiteral("请选择付款账户！")};
}

// The posting once the receipt's parties are read and checked and its
// number's reservation has ended (RunPosting).
Outcome<PostingResult> PostBody(const Posting& p, const DocumentParties& state)
{
    const PurchaseReceipt& r = p.r;
    QList<PostingLine> lines = ReadPostingLines(ReceiptKind(), r.docNo);
    if (lines.isEmpty()) return Outcome<PostingResult>::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));

    // The payable is what the lines under the number add up to, whatever the
    // caller saw.
    Money payable, quantity;
    QList<StockLine> stock;
    for (const PostingLine& l : std::as_const(lines)) {
        quantity += l.qty;
        if (l.goods == kDiscountGoodsSn) continue;
        payable += l.amount;
        if (l.goodsExists) stock.append({l.goods, l.qty, l.price, l.amount});
    }
    const bool byPaid = r.settleMode == SettleByPaid;
    const Money difference = r.paid - payable;
    const Money due = byPaid ? r.paid : payable;
    const Money discount = byPaid ? payable - r.paid : Money();

    // The discount line that balances a difference.
    if (r.balanceDifference) {
        WriteReceiptLineRow({r.docNo, kDiscountGoodsSn, difference, Money(), difference, p.ctx.operatorName});
        const auto discountLabel = ReadGoodsLabels({kDiscountGoodsSn});
        PostingLine balance;
        balance.goods = kDiscountGoodsSn;
        balance.price = balance.amount = difference;
        balance.operatorName = p.ctx.operatorName;
        balance.goodsExists = discountLabel.contains(kDiscountGoodsSn);
        balance.label = discountLabel.value(kDiscountGoodsSn);
        lines.append(balance);
    }

    // Header.
    WriteReceiptHeader({r.docNo, r.supplierCode, r.warehouseCode, r.date, due, r.paid, discount, r.handlerCode, r.note,
                        p.ctx.operatorName, r.originalNo});

    // Cash/bank journal, also for nothing paid, and the account's balance.
    const Outcome<> cash = PostCashEntry(p.ctx, {r.date, r.docNo, QStringLiteral("采购进货"), -r.paid, state.handlerName,
                                                 r.supplierCode, state.partnerName, state.warehouseName,
                                                 state.accountCode, r.note, state.accountName});
    if (!cash) return Outcome<PostingResult>::Refused(cash.refusal());

    // Supplier ledger: by what is paid the balance stays, otherwise the rest is owed.
    PostLedgerEntry(p.ctx, {QStringLiteral("ghs"), r.supplierCode, r.handlerCode, state.accountName, due, r.paid, Money(),
                            Money(), QStringLiteral("CJ"), p.ledgerText, p.ledgerNote, r.date, r.docNo});

    // The day's figures; the month's stock summary before the stock moves.
    DayFigures day;
    day.purchaseQty = quantity;
    day.purchaseAmount = due;
    AddDayFigures(p.ctx, r.date, day);
    MonthFigures month;
    month.stockQty = quantity;
    month.stockValue = payable;
    month.purchaseQty = quantity;
    month.purchaseAmount = due;
    AddMonthFigures(r.date.left(7), r.warehouseCode, month);

    // Movement journal (when handler, warehouse and supplier all exist, the
    // names as their rows hold them) and the daily changes of the lines that
    // bring goods in; lines of goods that no longer exist get neither.
    GoodsLabels labels;
    for (const PostingLine& l : std::as_const(lines))
        if (l.goodsExists) labels.insert(l.goods, l.label);
    if (state.handler && state.warehouse && state.partner) {
        const MovementDocument doc{QStringLiteral("cj"), r.docNo,          r.date,           state.handlerName,
                                   r.warehouseCode,      state.warehouseName, r.supplierCode, state.partnerName};
        QList<MovementLine> journal;
        for (const PostingLine& l : std::as_const(lines))
            journal.append({l.goods, l.price, l.qty, l.amount, l.amount - l.qty * l.preset, l.operatorName,
                            l.serials});
        AddMovementRows(doc, journal, labels);
    }
    QList<DailyChange> changes;
    for (const PostingLine& l : std::as_const(lines))
        if (l.qty > Money()) changes.append({l.goods, l.qty, {}, {}, {}, {}, {}});
    AddDailyChanges(p.ctx, r.date, changes, labels);

    // Stock and cost, line by line.
    MoveStock(StockKind::PurchaseReceipt, r.warehouseCode, stock, r.supplierCode);

    if (p.countHandler) CountHandler(r.handlerCode, HandlerCounter::Purchase);
    LogPosting(p.ctx, p.logText + QString::number(stock.size()) + p.logSuffix);

    PostingResult result;
    result.lineCount = int(stock.size());
    result.payable = payable;
    return result;
}

} // namespace

Outcome<PostingResult> PostPurchaseReceipt(const PostingContext& ctx, const PurchaseReceipt& r)
{
    Posting p;
    p.r = r;
    p.ctx = ctx;
    p.ledgerText = QStringLiteral("采购进货单");
    p.ledgerNote = r.note.trimmed();
    p.logText = QStringLiteral("增加进货单") + r.docNo + QStringLiteral("，共");
    p.logSuffix = QStringLiteral("种商品");
    return RunPosting<PostingResult>(ReceiptKind(), ReceiptToCheck(r),
                                     [&](const DocumentParties& state) { return PostBody(p, state); });
}

Outcome<int> SavePendingPurchaseReceipt(const PostingContext& ctx, const PurchaseReceipt& r)
{
    return RunPosting<int>(ReceiptKind(), ReceiptToCheck(r), [&](const DocumentParties& state) -> Outcome<int> {
        if (RowExists(QStringLiteral("select gl_djh from kzm_shdj where gl_djh=? limit 1"), {r.docNo}))
            return Outcome<int>::Refused(QStringLiteral("单据号%1已经保存过了").arg(r.docNo));
        const int lines = int(QueryInt(QStringLiteral("select count(*) from kzm_jhsp where j_sn=?"), {r.docNo}));
        if (lines == 0) return Outcome<int>::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));
        WriteWaitingDocument(ReceiptKind(), {r.docNo, r.supplierCode, r.warehouseCode, r.date, ReceiptPayable(r.docNo),
                                             r.paid, r.handlerCode, r.note, ctx.operatorName, r.originalNo, r.settleMode,
                                             state.accountName});
        CopyWaitingLines(r.docNo, {.goods = QStringLiteral("g_sn"),
                                   .price = QStringLiteral("jh_dj"),
                                   .qty = QStringLiteral("jh_sl"),
                                   .amount = QStringLiteral("jh_zje"),
                                   .rate = QStringLiteral("0"),
                                   .discounted = QStringLiteral("0"),
                                   .operatorName = QStringLiteral("a_name"),
                                   .from = QStringLiteral("kzm_jhsp where j_sn=? order by id"),
                                   .params = {r.docNo}});
        LogPosting(ctx, QStringLiteral("增加未审核进货单") + r.docNo + QStringLiteral("，共") + QString::number(lines) +
                            QStringLiteral("种商品"));
        ClearReceiptLines(r.docNo);
        CountStaffPurchase(r.handlerCode);
        return lines;
    });
}

Outcome<PostingResult> AuditPendingPurchaseReceipt(const PostingContext& ctx, const PendingAudit& a)
{
    Posting p;
    const QString note = SanitizeText(a.note.trimmed().left(64));
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        const std::optional<WaitingHeader> h =
            ReadWaitingDocument(ReceiptKind(), a, note, p.r, &PurchaseReceipt::supplierCode);
        if (!h) return Outcome<DocumentToCheck>::Refused(QStringLiteral("没有找到待审核的进货单：") + a.docNo);
        p.pendingPayable = h->payable;
        p.ctx = ctx.onBehalfOf(h->operatorName);
        p.ledgerText = QStringLiteral("采购进货单审核");
        p.ledgerNote = note;
        p.logText = QStringLiteral("进货单") + a.docNo + QStringLiteral("通过审核，共");
        p.logSuffix = QStringLiteral("种商品");
        p.countHandler = false;
        return ReceiptToCheck(p.r);
    };
    return RunPosting<PostingResult>(ReceiptKind(), read, [&](const DocumentParties& state) {
        if (a.paid > p.pendingPayable)
            SetWaitingPaid(ReceiptKind(), a.docNo, a.paid);
        // Lines left in kzm_jhsp under this number by an abandoned document are not part of it.
        ClearReceiptLines(a.docNo);
        CopyWaitingReceiptLines(a.docNo);
        MarkWaitingAudited(ReceiptKind(), a.docNo, note);
        return PostBody(p, state);
    });
}

} // namespace purchasing
