/*
 * Reads a posted document's header and undoes what its posting wrote, for supplier and customer
 * documents alike. The descriptors PostedDocumentTables and PartnerDeletionSide supply the names
 * and switches, so one sequence serves each kind. ReadPostedHeader comes first, because the
 * reversal needs its date, warehouse, partner, handler and amount.
 */
#include "masterdata/engine/partner_document_deletion.h"

#include "core/dcomm.h"
#include "core/lookups.h"
#include "core/query.h"

#include "masterdata/engine/namespace.h"

namespace masterdata {

std::optional<PostedDocumentHeader> ReadPostedHeader(const PartnerDeletionSide& side, const PostedDocumentTables& t,
                                                     const QString& docNo)
{
    Query h(QStringLiteral("PostedDocumentHeader"));
    // Table and column names come from the program.
    h.setSql(QStringLiteral("select %1, ck_sn, %2, %3, u_sn, %4, %5 from %6 where %7=? order by id limit 1")
                 .arg(QLatin1StringView(side.partnerColumn), QLatin1StringView(t.date), QLatin1StringView(t.amount),
                      QLatin1StringView(t.transfer), QLatin1StringView(t.transferOther), QLatin1StringView(t.header),
                      QLatin1StringView(t.number)),
             {docNo});
    h.open();
    if (h.isEmpty()) return std::nullopt;
    // The handler is column 4 and the amount column 3, so they are read out of order to suit the
    // struct's fields. Only an exact 1 marks a transfer.
    return PostedDocumentHeader{h.text(0, 0), h.text(0, 1), h.text(0, 2), h.text(0, 4), Money::fromVariant(h.value(0, 3)),
                                h.value(0, 5).toInt() == 1, h.text(0, 6)};
}

void TakeBackPostedDocument(const PostingContext& ctx, const PartnerDeletionSide& side, const PostedDocumentTables& t,
                            const QString& docNo, const PostedDocumentHeader& h)
{
    // The lines as the posting moved them: goods that exist, the discount
    // goods left out of the stock.
    Query l(QStringLiteral("PostedDocumentLines"));
    // The left join keeps lines whose goods are gone, with a null g.g_sn; the inner join drops
    // them here.
    l.setSql(QStringLiteral("select l.g_sn, l.%1, l.%2, l.%3, g.g_sn from %4 l %5 kzm_goods g on g.g_sn=l.g_sn "
                            "where l.%6=? order by l.id")
                 .arg(QLatin1StringView(t.lineQty), QLatin1StringView(t.linePrice), QLatin1StringView(t.lineAmount),
                      QLatin1StringView(t.lines),
                      side.missingGoodsLines ? QLatin1StringView("left join") : QLatin1StringView("join"),
                      QLatin1StringView(t.lineNumber)),
             {docNo});
    l.open();
    QList<StockLine> stock;
    QList<DailyChange> changes;
    QStringList goods;
    for (int i = 0; i < l.recordCount(); ++i) {
        const QString g = l.text(i, 0);
        const Money qty = Money::fromVariant(l.value(i, 1));
        goods << g;
        // The change is the line quantity negated: 5 is recorded as -5. With everyGoodsLine a line
        // of -3 gives +3; without it that line is skipped.
        if (t.everyGoodsLine ? g != kDiscountGoodsSn : qty > Money()) {
            DailyChange c{g, {}, {}, {}, {}, {}, {}};
            c.*t.figure = Money() - qty;
            changes.append(c);
        }
        // A line kept by the left join without its goods may count in the changes but never
        // reaches the stock list.
        if (g != kDiscountGoodsSn && !l.value(i, 4).isNull())
            stock.append({g, qty, Money::fromVariant(l.value(i, 2)), Money::fromVariant(l.value(i, 3))});
    }

    TakeBackStockFigures(ctx, t.kind, h.date, h.warehouse, QLatin1String(t.journalFlag), docNo, h.posted(t));
    // Booked under the first ten characters of ctx.time, not under the document's own date.
    AddDailyChanges(ctx, ctx.time.left(10), changes, ReadGoodsLabels(goods));
    ReverseStock(t.kind, h.warehouse, stock, ReversedCounters::Restored);
    TakeBackCashRows(docNo);
    TakeBackLedgerRows(QLatin1String(side.ledgerType), h.partner, docNo, QLatin1String(t.ledgerKind), h.date,
                       side.ledgerCount);
    UncountHandler(h.handler, side.handlerCounter);
    // Must follow TakeBackStockFigures, which works from these journal rows.
    DeleteMovementRows(QLatin1String(t.journalFlag), docNo);
    t.deleteDocument(docNo);
}

} // namespace masterdata
