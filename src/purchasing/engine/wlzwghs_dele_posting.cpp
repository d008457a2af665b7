#include "purchasing/engine/wlzwghs_dele_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/settlement.h"
#include "core/stockbook.h"

#include "purchasing/engine/namespace.h"

namespace purchasing {

namespace {

// Where each kind of supplier document keeps its header and lines.
struct SupplierDocumentTables {
    StockKind kind;
    const char* header;      // header table
    const char* number;      // header number column
    const char* lines;       // lines table
    const char* lineNumber;  // lines number column
    const char* date;        // header date column
    const char* lineQty;     // line quantity column
    const char* linePrice;   // line price column
    const char* lineAmount;  // line amount column
    const char* journalFlag; // gl_flag of its journal rows
    const char* ledgerKind;  // k_djlx of its ledger row
    const char* logText;
};

const SupplierDocumentTables kPurchaseReceiptTables{StockKind::PurchaseReceipt, "kzm_jhd", "j_sn",  "kzm_jhsp", "j_sn",
                                            "j_jhrq", "jh_sl", "jh_dj", "jh_zje", "cj", "CJ", "删除进货单"};
const SupplierDocumentTables kPurchaseReturnTables{StockKind::PurchaseReturn, "kzm_thd", "gl_djh", "kzm_thsp", "gl_djh",
                                           "th_thrq", "th_sl", "th_dj", "th_zje", "ct", "CT", "删除退货单"};

struct SupplierHeader {
    QString supplier, warehouse, date, handler;
    Money amount;        // what the posting added to the purchase amounts: a receipt's payable, a return's refund
    bool transfer = false; // a receipt a transfer sale made
    QString transferSale;  // that sale's number
};

std::optional<SupplierHeader> ReadSupplierHeader(const SupplierDocumentTables& t, const QString& docNo)
{
    const bool receipt = t.kind == StockKind::PurchaseReceipt;
    Query h(QStringLiteral("SupplierDocumentHeader"));
    // Table and column names come from the program.
    h.setSql(QStringLiteral("select ghs_sn, ck_sn, %1, %2, u_sn, %3 from %4 where %5=? order by id limit 1")
                 .arg(QLatin1StringView(t.date),
                      receipt ? QStringLiteral("j_yfje") : QStringLiteral("th_sfje"),
                      receipt ? QStringLiteral("coalesce(j_dhbz, 0), coalesce(j_dhdid, '')") : QStringLiteral("0, ''"),
                      QLatin1StringView(t.header), QLatin1StringView(t.number)),
             {docNo});
    h.open();
    if (h.isEmpty()) return std::nullopt;
    const Money stored = Money::fromVariant(h.value(0, 3));
    // A return's header keeps the refund negative.
    return SupplierHeader{h.text(0, 0), h.text(0, 1), h.text(0, 2), h.text(0, 4), receipt ? stored : Money() - stored,
                          h.value(0, 5).toInt() == 1, h.text(0, 6)};
}

void TakeBackSupplierDocument(const PostingContext& ctx, const SupplierDocumentTables& t, const QString& docNo,
                              const SupplierHeader& h)
{
    const bool receipt = t.kind == StockKind::PurchaseReceipt;
    // The lines as the posting moved them: goods that exist, the discount
    // goods left out of the stock.
    Query l(QStringLiteral("SupplierDocumentLines"));
    l.setSql(QStringLiteral("select l.g_sn, l.%1, l.%2, l.%3, g.g_name from %4 l left join kzm_goods g on g.g_sn=l.g_sn "
                            "where l.%5=? order by l.id")
                 .arg(QLatin1StringView(t.lineQty), QLatin1StringView(t.linePrice), QLatin1StringView(t.lineAmount),
                      QLatin1StringView(t.lines), QLatin1StringView(t.lineNumber)),
             {docNo});
    l.open();
    QList<StockLine> stock;
    QList<DailyChange> changes;
    QStringList goods;
    for (int i = 0; i < l.recordCount(); ++i) {
        const QString g = l.text(i, 0);
        const Money qty = Money::fromVariant(l.value(i, 1));
        goods << g;
        // A receipt recorded the lines that brought goods in, a return every
        // line but the discount goods.
        if (receipt ? qty > Money() : g != kDiscountGoodsSn) {
            DailyChange c{g, {}, {}, {}, {}, {}, {}};
            (receipt ? c.purchased : c.purchaseReturned) = Money() - qty;
            changes.append(c);
        }
        if (g != kDiscountGoodsSn && !l.value(i, 4).isNull())
            stock.append({g, qty, Money::fromVariant(l.value(i, 2)), Money::fromVariant(l.value(i, 3))});
    }

    TakeBackStockFigures(ctx, t.kind, h.date, h.warehouse, QLatin1String(t.journalFlag), docNo, h.amount);
    AddDailyChanges(ctx, ctx.time.left(10), changes, ReadGoodsLabels(goods));
    ReverseStock(t.kind, h.warehouse, stock, ReversedCounters::Restored);
    TakeBackCashRows(docNo);
    TakeBackLedgerRows(QStringLiteral("ghs"), h.supplier, docNo, QLatin1String(t.ledgerKind), h.date, PartnerCount::Kept);
    UncountHandler(h.handler, HandlerCounter::Purchase);
    DeleteMovementRows(QLatin1String(t.journalFlag), docNo);
    ExecSql(QStringLiteral("delete from %1 where %2=?").arg(QLatin1StringView(t.lines), QLatin1StringView(t.lineNumber)),
            {docNo});
    ExecSql(QStringLiteral("delete from %1 where %2=?").arg(QLatin1StringView(t.header), QLatin1StringView(t.number)),
            {docNo});
}

} // namespace

Outcome<> DeleteSupplierDocument(const PostingContext& ctx, const QString& docNo, const QString& reason)
{
    return RunDeletion(reason, [&](const QString& why) -> Outcome<> {
        const SupplierDocumentTables* t = &kPurchaseReceiptTables;
        std::optional<SupplierHeader> h = ReadSupplierHeader(*t, docNo);
        if (!h) {
            t = &kPurchaseReturnTables;
            h = ReadSupplierHeader(*t, docNo);
        }
        if (!h) return Outcome<>::Refused(QStringLiteral("没有找到单据：") + docNo);
        // Alone, its deletion would take out of stock goods that never came
        // in and leave the sale without its purchase side.
        if (h->transfer)
            return Outcome<>::Refused(QStringLiteral("进货单%1是调货销售单%2生成的，不能单独删除，请删除调货销售单%2！")
                                          .arg(docNo, h->transferSale));
        // Payments first: the receipt's amounts become what its posting wrote.
        if (t == &kPurchaseReceiptTables) {
            TakeBackSettlements(ctx, SupplierSettlementSide(), docNo);
            h = ReadSupplierHeader(*t, docNo);
        }
        TakeBackSupplierDocument(ctx, *t, docNo, *h);
        LogDeletion(ctx, QString::fromUtf8(t->logText), docNo, why);
        return Outcome<>::Ok();
    });
}

} // namespace purchasing
