#include "sales/engine/wlzwkh_dele_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/ledger.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/settlement.h"
#include "core/stockbook.h"
#include "sales/engine/thxs_posting.h"
#include "sales/engine/wlzwkh_dele_lent.h"

#include <QDate>

#include "sales/engine/namespace.h"

namespace sales {

namespace {

// Where each kind of customer document keeps its header and lines.
struct CustomerDocumentTables {
    StockKind kind;
    const char* header;      // header table
    const char* lines;       // lines table
    const char* date;        // header date column
    const char* due;         // header amount column
    const char* lineQty;     // line quantity column
    const char* lineAmount;  // line amount column
    const char* linePrice;   // line price column
    const char* journalFlag; // gl_flag of its journal rows
    const char* ledgerKind;  // k_djlx of its ledger row
    const char* logText;
};

const CustomerDocumentTables kSaleTables{StockKind::Sale, "kzm_lsxsd", "kzm_lsxssp", "ls_xsrq", "ls_yfje", "ls_sl",
                                         "ls_zje",        "ls_dj",     "xs",         "XS",      "删除零售销售单"};
const CustomerDocumentTables kReturnTables{StockKind::CustomerReturn, "kzm_xsthd", "kzm_xsthsp", "th_xsrq", "th_yfje",
                                           "th_sl",  "th_zje",        "th_dj",     "xt",         "XT",      "删除销售退货单"};

struct CustomerHeader {
    QString customer, warehouse, date, handler;
    Money due;
    bool transfer = false;
};

std::optional<CustomerHeader> ReadCustomerHeader(const CustomerDocumentTables& t, const QString& docNo)
{
    const bool sale = t.kind == StockKind::Sale;
    Query h(QStringLiteral("CustomerDocumentHeader"));
    // Table and column names come from the program.
    h.setSql(QStringLiteral("select kh_sn, ck_sn, %1, %2, u_sn, %3 from %4 where gl_djh=? order by id limit 1")
                 .arg(QLatin1StringView(t.date), QLatin1StringView(t.due),
                      sale ? QStringLiteral("coalesce(ls_dhbz, 0)") : QStringLiteral("0"), QLatin1StringView(t.header)),
             {docNo});
    h.open();
    if (h.isEmpty()) return std::nullopt;
    return CustomerHeader{h.text(0, 0), h.text(0, 1), h.text(0, 2), h.text(0, 4), Money::fromVariant(h.value(0, 3)),
                          h.value(0, 5).toInt() == 1};
}

// A sale paid at the counter also stands in the counter's own tables: the
// bill and its lines go with it, so that the hand-over and the receipt list
// never count a deleted sale. A held bill is no paid one and stays.
void TakeBackCounterBill(const QString& docNo)
{
    const QString paid = QStringLiteral("gl_djh=? and not ") + HeldBillCondition();
    if (ExecSql(QStringLiteral("delete from kzm_posxsd where ") + paid, {docNo}) == 0) return;
    ExecSql(QStringLiteral("delete from kzm_posxssp where gl_djh=?"), {docNo});
}

// A return made at the till stands in the counter's return tables too; they
// go with it, so that the hand-over and later returns of the bill never count it.
void TakeBackCounterReturn(const QString& docNo)
{
    ExecSql(QStringLiteral("delete from kzm_posthsp where gl_djh=?"), {docNo});
    ExecSql(QStringLiteral("delete from kzm_posthd where gl_djh=?"), {docNo});
}

// A counter bill that returns at the till refer to stays while they do.
bool ReturnedAtTheTill(const QString& saleNo)
{
    return RowExists(QStringLiteral("select 1 from kzm_posthd where pos_rjid=?"), {saleNo});
}

void TakeBackCustomerDocument(const PostingContext& ctx, const CustomerDocumentTables& t, const QString& docNo,
                              const CustomerHeader& h)
{
    const bool sale = t.kind == StockKind::Sale;
    // The lines as the posting moved them: goods that exist, the discount
    // goods left out of the stock.
    Query l(QStringLiteral("CustomerDocumentLines"));
    l.setSql(QStringLiteral("select l.g_sn, l.%1, l.%2, l.%3, g.g_name from %4 l join kzm_goods g on g.g_sn=l.g_sn "
                            "where l.gl_djh=? order by l.id")
                 .arg(QLatin1StringView(t.lineQty), QLatin1StringView(t.linePrice), QLatin1StringView(t.lineAmount),
                      QLatin1StringView(t.lines)),
             {docNo});
    l.open();
    QList<StockLine> stock;
    QList<DailyChange> changes;
    QStringList goods;
    for (int i = 0; i < l.recordCount(); ++i) {
        const QString g = l.text(i, 0);
        const Money qty = Money::fromVariant(l.value(i, 1));
        goods << g;
        if (qty > Money()) {
            DailyChange c{g, {}, {}, {}, {}, {}, {}};
            (sale ? c.sold : c.saleReturned) = Money() - qty;
            changes.append(c);
        }
        if (g != kDiscountGoodsSn)
            stock.append({g, qty, Money::fromVariant(l.value(i, 2)), Money::fromVariant(l.value(i, 3))});
    }

    // A return's header keeps its amount negative; the figures take the amount as posted.
    const Money amount = sale ? h.due : Money() - h.due;
    TakeBackStockFigures(ctx, t.kind, h.date, h.warehouse, QLatin1String(t.journalFlag), docNo, amount);
    AddDailyChanges(ctx, ctx.time.left(10), changes, ReadGoodsLabels(goods));
    ReverseStock(t.kind, h.warehouse, stock, ReversedCounters::Restored);
    TakeBackCashRows(docNo);
    TakeBackLedgerRows(QStringLiteral("kh"), h.customer, docNo, QLatin1String(t.ledgerKind), h.date);
    UncountHandler(h.handler, HandlerCounter::Sale);
    DeleteMovementRows(QLatin1String(t.journalFlag), docNo);
    if (sale) TakeBackCounterBill(docNo);
    else TakeBackCounterReturn(docNo);
    ExecSql(QStringLiteral("delete from %1 where gl_djh=?").arg(QLatin1StringView(t.lines)), {docNo});
    ExecSql(QStringLiteral("delete from %1 where gl_djh=?").arg(QLatin1StringView(t.header)), {docNo});
}

// What receipts credited to the sale, and for a transfer sale what payments
// credited to the purchase receipts it made, is taken back before the
// documents go (core/settlement.h).
void TakeBackDocumentSettlements(const PostingContext& ctx, const QString& docNo, bool transfer)
{
    TakeBackSettlements(ctx, CustomerSettlementSide(), docNo);
    if (!transfer) return;
    Query made(QStringLiteral("TransferSaleReceipts"));
    made.setSql(QStringLiteral("select j_sn from kzm_jhd where j_dhdid=? and j_dhbz=1 order by id"), {docNo});
    made.open();
    for (int i = 0; i < made.recordCount(); ++i) TakeBackSettlements(ctx, SupplierSettlementSide(), made.text(i, 0));
}

} // namespace

Outcome<> DeleteCustomerDocument(const PostingContext& ctx, const QString& docNo, const QString& reason)
{
    return RunDeletion(reason, [&](const QString& why) -> Outcome<> {
        const CustomerDocumentTables* t = &kSaleTables;
        std::optional<CustomerHeader> h = ReadCustomerHeader(*t, docNo);
        if (!h) {
            t = &kReturnTables;
            h = ReadCustomerHeader(*t, docNo);
        }
        if (!h) return Outcome<>::Refused(QStringLiteral("没有找到单据：") + docNo);
        if (t == &kSaleTables && ReturnedAtTheTill(docNo))
            return Outcome<>::Refused(QStringLiteral("该销售单已有前台退货，请先删除退货单！"));
        // A transfer sale took no goods out of stock: its own deletion takes
        // back the receipts it generated instead.
        // Receipts and payments first: the documents' amounts become what
        // their postings wrote.
        if (t == &kSaleTables) TakeBackDocumentSettlements(ctx, docNo, h->transfer);
        if (h->transfer) return DeleteTransferSale(ctx, docNo, why);
        if (t == &kSaleTables) h = ReadCustomerHeader(*t, docNo);
        // A sale converted from lent goods moved no stock: it reopens the lent line instead.
        if (t == &kSaleTables && IsLentConversionSale(docNo)) {
            TakeBackLentConversionSale(ctx, docNo, {h->customer, h->warehouse, h->date, h->due});
            LogDeletion(ctx, QString::fromUtf8(t->logText), docNo, why);
            return Outcome<>::Ok();
        }
        TakeBackCustomerDocument(ctx, *t, docNo, *h);
        LogDeletion(ctx, QString::fromUtf8(t->logText), docNo, why);
        return Outcome<>::Ok();
    });
}

} // namespace sales
