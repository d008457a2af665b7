#include "sales/engine/spxs_posting.h"
#include "core/lookups.h"

#include "core/codes.h"
#include "core/document.h"
#include "core/documentread.h"
#include "core/waitingdocs.h"
#include "sales/engine/documentkinds.h"
#include "core/comm.h"
#include "core/dcomm.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/textutil.h"
#include "core/stockbook.h"
#include "core/ledger.h"
#include "sales/engine/spxs_lines.h"
#include "sales/engine/spxs_rules.h"

#include <QRegularExpression>

#include "sales/engine/namespace.h"

namespace sales {

namespace {


using Refusal = Outcome<>;
using SaleResult = Outcome<SalePostingResult>;

// Everything a posting writes, whichever road the sale arrives by.
struct Posting {
    Sale s;
    PostingContext ctx;
    QString ledgerText; // k_djtxt
    QString logText;    // the log text before the count
    QString logSuffix;
    bool direct = true; // the handler is counted, the journal copies the serial numbers
};

// The sale's number, date and the codes it names, for the shared checks.
DocumentToCheck SaleToCheck(const Sale& s)
{
    DocumentToCheck d;
    d.docNo = s.docNo;
    d.date = s.date;
    d.partner = &CustomerTable();
    d.partnerCode = s.customerCode;
    d.warehouseCode = s.warehouseCode;
    d.handlerCode = s.handlerCode;
    d.accountCode = s.accountCode;
    d.accountOffer = AccountOffer::WhileCashBankKept;
    d.accountMissing = QStringLiteral("请选择收款账户！");
    d.handlerMissing = QStringLiteral("经办人不存在，请重新选择经办人！");
    return d;
}

// The posting once the sale's parties are read and checked (RunPosting).
SaleResult PostBody(const Posting& p, const DocumentParties& state)
{
    const Sale& s = p.s;
    const QList<PostingLine> lines = ReadPostingLines(SaleKind(), s.docNo);
    if (lines.isEmpty()) return SaleResult::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));

    // The due is what the lines under the number add up to, whatever the
    // window showed.
    Money due, quantity, cost;
    int goodsLines = 0; // lines of goods other than the discount goods
    QList<StockLine> stock;
    GoodsLabels labels;
    QList<MovementLine> journal;
    QList<DailyChange> changes;
    for (const PostingLine& l : lines) {
        quantity += l.qty;
        cost += l.qty * l.average;
        if (l.goodsExists) labels.insert(l.goods, l.label);
        journal.append({l.goods, l.price, l.qty, l.amount, l.amount - l.qty * l.average, l.operatorName,
                        p.direct ? l.serials : QString(), l.batch});
        if (l.qty > Money()) changes.append({l.goods, {}, {}, {}, l.qty, {}, {}});
        if (l.goods == kDiscountGoodsSn) continue; // balances the total, never stocked
        due += l.amount;
        ++goodsLines;
        if (l.goodsExists) stock.append({l.goods, l.qty, l.price, l.amount, l.preset});
    }
    if (const Refusal ok = CheckStockOut(StockKind::Sale, s.warehouseCode, stock); !ok)
        return SaleResult::Refused(ok.refusal());
    const Money receivable = WriteSettledSaleHeader(p.ctx, s, due);

    // What the customer pays comes into the account, also when it is nothing.
    const Outcome<> cash = PostCashEntry(p.ctx, {s.date, s.docNo, QStringLiteral("商品销售"), s.paid, state.handlerName,
                                                 s.customerCode, state.partnerName, state.warehouseName,
                                                 state.accountCode, s.note, state.accountName});
    if (!cash) return SaleResult::Refused(cash.refusal());

    // Customer ledger: by what is paid the balance stays, otherwise the rest is owed.
    PostLedgerEntry(p.ctx, {QStringLiteral("kh"), s.customerCode, s.handlerCode, state.accountName, receivable, s.paid,
                            Money(), Money(), QStringLiteral("XS"), p.ledgerText, s.note, s.date, s.docNo});

    // The day's figures and the month's summary, before the stock moves: the
    // cost at the goods' average, the amount what the customer owes for it.
    AddStockFigures(p.ctx, StockKind::Sale, s.date, s.warehouseCode, {quantity, cost, receivable});

    // Movement journal and the daily changes of the lines that take goods out.
    AddMovementRows({QStringLiteral("xs"), s.docNo, s.date, state.handlerName, s.warehouseCode, state.warehouseName,
                     s.customerCode, state.partnerName},
                    journal, labels);
    AddDailyChanges(p.ctx, s.date, changes, labels);

    // Stock and the goods' sold count, line by line.
    MoveStock(StockKind::Sale, s.warehouseCode, stock);

    if (p.direct) CountHandler(s.handlerCode, HandlerCounter::Sale);
    const int logged = p.direct ? int(lines.size()) : goodsLines;
    LogPosting(p.ctx, p.logText + QString::number(logged) + p.logSuffix);

    SalePostingResult result;
    result.lineCount = int(lines.size());
    result.due = due;
    result.receivable = receivable;
    return result;
}

} // namespace

Money WriteSettledSaleHeader(const PostingContext& ctx, const Sale& s, Money due)
{
    const bool byPaid = s.settleMode == SaleSettleByPaid;
    const Money receivable = byPaid ? s.paid : due;
    WriteSaleHeader(ctx, {.docNo = s.docNo,
                          .customerCode = s.customerCode,
                          .warehouseCode = s.warehouseCode,
                          .date = s.date,
                          .due = receivable,
                          .paid = s.paid,
                          .discount = byPaid ? due - s.paid : Money(),
                          .handlerCode = s.handlerCode,
                          .note = s.note,
                          .originalNo = s.originalNo});
    return receivable;
}

Outcome<SalePostingResult> PostSale(const PostingContext& ctx, const Sale& s)
{
    Posting p;
    p.s = s;
    p.ctx = ctx;
    p.ledgerText = QStringLiteral("商品销售单");
    p.logText = QStringLiteral("增加销售单") + s.docNo + QStringLiteral("，共");
    p.logSuffix = QStringLiteral("种商品");
    return RunPosting<SalePostingResult>(SaleKind(), SaleToCheck(s),
                                         [&](const DocumentParties& state) { return PostBody(p, state); });
}

Outcome<SalePostingResult> AuditPendingSale(const PostingContext& ctx, const SaleAudit& a)
{
    Posting p;
    const QString note = SanitizeName(a.note.trimmed()).left(200);
    const auto read = [&]() -> Outcome<DocumentToCheck> {
        const std::optional<WaitingHeader> h = ReadWaitingDocument(SaleKind(), a, note, p.s, &Sale::customerCode);
        if (!h) return Outcome<DocumentToCheck>::Refused(QStringLiteral("没有找到待审核的销售单：") + a.docNo);
        p.ctx = ctx.onBehalfOf(h->operatorName);
        p.ledgerText = QStringLiteral("商品销售单审核");
        p.logText = QStringLiteral("销售单") + a.docNo + QStringLiteral("通过审核，共");
        p.logSuffix = QStringLiteral("种商品");
        p.direct = false;
        return SaleToCheck(p.s);
    };
    return RunPosting<SalePostingResult>(SaleKind(), read, [&](const DocumentParties& state) -> SaleResult {
        if (!RowExists(QStringLiteral("select 1 from kzm_shsp where gl_djh=? limit 1"), {a.docNo}))
            return SaleResult::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));
        // Lines left under this number by an abandoned window are not part of the sale.
        DeleteSaleLineRows(a.docNo);
        CopySaleLines(a.docNo, {.goods = QStringLiteral("g_sn"),
                                .price = QStringLiteral("sh_dj"),
                                .qty = QStringLiteral("sh_sl"),
                                .amount = QStringLiteral("sh_zje"),
                                .rate = QStringLiteral("sh_dzl"),
                                .discounted = QStringLiteral("sh_zhje"),
                                .operatorName = QStringLiteral("a_name"),
                                .batch = QStringLiteral("t_ph"),
                                .from = QStringLiteral("kzm_shsp where gl_djh=? order by id"),
                                .params = {a.docNo}});
        MarkWaitingAudited(SaleKind(), a.docNo, note);
        return PostBody(p, state);
    });
}

Outcome<int> SavePendingSale(const PostingContext& ctx, const Sale& s)
{
    DocumentToCheck d = SaleToCheck(s);
    // A sale without lines is refused right after a wrong date, before its parties.
    d.checkFirst = [&](const DocumentParties&) -> Outcome<> {
        static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        if (!date.match(s.date).hasMatch()) return Outcome<>::Refused(QStringLiteral("无效的日期：") + s.date);
        if (SaleLineCount(s.docNo) == 0) return Outcome<>::Refused(QStringLiteral("单据中没有业务发生，不能保存！"));
        return Outcome<>::Ok();
    };
    d.extraCounts = {{QStringLiteral("select count(*) from kzm_shdj where gl_djh=?"), {s.docNo}}};
    return RunPosting<int>(SaleKind(), d, [&](const DocumentParties& state) -> Outcome<int> {
        if (state.extra.value(0)) return Outcome<int>::Refused(QStringLiteral("单据号%1已经保存过了").arg(s.docNo));
        const int lines = SaleLineCount(s.docNo);
        WriteWaitingDocument(SaleKind(), {s.docNo, s.customerCode, s.warehouseCode, s.date, SaleDue(s.docNo), s.paid,
                                          s.handlerCode, s.note, ctx.operatorName, s.originalNo, s.settleMode,
                                          state.accountName});
        LineSource entered = SaleLineColumns();
        entered.from = QStringLiteral("kzm_lsxssp where gl_djh=? order by id");
        entered.params = {s.docNo};
        CopyLinesToWaitingSale(s.docNo, entered);
        CountStaffSale(s.handlerCode);
        LogPosting(ctx, QStringLiteral("增加未审核销售单") + s.docNo + QStringLiteral("，共") + QString::number(lines) +
                            QStringLiteral("种商品"));
        DeleteSaleLineRows(s.docNo);
        return lines;
    });
}

} // namespace sales
