/*
 * Takes posted processing orders and production documents back out of the books. Each deletion
 * runs in one transaction: it refuses first, then reads the document's lines, reverses the month
 * figures, reverses the stock and finally deletes the rows. The reading must come before the
 * deleting, because the reversal and the returned line count are built from those rows. Both
 * deletions share one line reader; they differ in the month charged, in the materials an order
 * also gives back, and in the log entry written for a production document.
 */
#include "production/engine/cpjgcx_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/stockbook.h"

#include <QHash>

#include "production/engine/namespace.h"

namespace production {

namespace {

// The count is of lines, not distinct goods: the same goods on two lines count twice.
QString DeletionLog(const QString& docNo, qsizetype lines)
{
    return QStringLiteral("删除生产单") + docNo + QStringLiteral("，共") + QString::number(lines) + QStringLiteral("种商品");
}

// The stock lines of one statement's rows: goods, quantity, unit cost, amount.
QList<StockLine> ReversedLines(const QString& sql, const SqlParams& params, Money* qty, Money* cost)
{
    // Columns are read by position, so the statement must select goods, quantity, unit cost and
    // amount in that order. The totals are added to what *qty and *cost already hold, and the cost
    // sums the stored line amounts instead of multiplying again.
    Query q(QStringLiteral("ReversedLines"));
    q.setSql(sql, params);
    q.open();
    QList<StockLine> lines;
    for (int i = 0; i < q.recordCount(); ++i) {
        const StockLine l{q.text(i, 0), Money::fromVariant(q.value(i, 1)), Money::fromVariant(q.value(i, 2)),
                          Money::fromVariant(q.value(i, 3))};
        *qty += l.qty;
        *cost += l.amount;
        lines << l;
    }
    return lines;
}

} // namespace

// An unknown number also gives false, so the deletion tests separately that the order exists.
bool ProcessingOrderHasScrap(const QString& docNo)
{
    return RowExists(QStringLiteral("select 1 from kzm_scjgdlb where gl_djh=? and jg_bfsl>0"), {docNo});
}

Outcome<int> DeleteProcessingOrder(const PostingContext& ctx, const QString& docNo)
{
    return RunInTransaction([&]() -> Outcome<int> {
        // This value is no proof that the order exists; the next query decides that before the
        // warehouse is used.
        const QString warehouse =
            QueryScalar(QStringLiteral("select ck_sn from kzm_scjgd where gl_djh=? order by id limit 1"), {docNo});
        if (!RowExists(QStringLiteral("select 1 from kzm_scjgd where gl_djh=?"), {docNo}))
            return Outcome<int>::Refused(QStringLiteral("单据%1不存在，不能删除！").arg(docNo));
        if (ProcessingOrderHasScrap(docNo))
            return Outcome<int>::Refused(QStringLiteral("该单据已经出现报废信息，不能删除！"));
        // Today's month takes the reversal.
        const QString today = ctx.time.left(10);

        Money qty, cost;
        const QList<StockLine> products = ReversedLines(
            QStringLiteral("select g_sn, jg_sl, jg_cb, jg_zcb from kzm_scjgdlb where gl_djh=? order by id"), {docNo}, &qty,
            &cost);
        // Materials per warehouse, in the order their lines were written.
        Query m(QStringLiteral("ReversedMaterials"));
        m.setSql(QStringLiteral("select ck_sn, pl_gsn, pl_zsl, pl_dj, pl_zcb from kzm_scjgdpl where gl_djh=? order by id"),
                 {docNo});
        m.open();
        // The list keeps the order in which warehouses first appear, which a QHash does not: lines
        // from W2, W1, W2 are reversed as W2, then W1, with two lines under W2.
        QStringList warehouses;
        QHash<QString, QList<StockLine>> materials;
        QHash<QString, KindFigures> materialFigures;
        for (int i = 0; i < m.recordCount(); ++i) {
            const QString w = m.text(i, 0);
            const StockLine l{m.text(i, 1), Money::fromVariant(m.value(i, 2)), Money::fromVariant(m.value(i, 3)),
                              Money::fromVariant(m.value(i, 4))};
            if (!warehouses.contains(w)) warehouses << w;
            materials[w] << l;
            materialFigures[w].qty += l.qty;
            materialFigures[w].value += l.amount;
        }

        // Month rows first: a month row made now opens with the stock as it stands.
        ReverseStockFigures(ctx, StockKind::Produced, today, warehouse, {qty, cost, Money()});
        // The materials are reversed per source warehouse, which need not be the order's receiving
        // one.
        for (const QString& w : std::as_const(warehouses))
            ReverseStockFigures(ctx, StockKind::Consumed, today, w, materialFigures.value(w));
        ReverseStock(StockKind::Produced, warehouse, products, ReversedCounters::Restored);
        for (const QString& w : std::as_const(warehouses))
            ReverseStock(StockKind::Consumed, w, materials.value(w), ReversedCounters::Restored);

        DeleteMovementRows(QStringLiteral("jg"), docNo);
        DeleteMovementRows(QStringLiteral("pl"), docNo);
        ExecSql(QStringLiteral("delete from kzm_scjgdlb where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_scjgdpl where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_scjgd where gl_djh=?"), {docNo});
        // Counts product lines only, from the list read before the rows were deleted.
        return int(products.size());
    });
}

Outcome<int> DeleteProductionDocument(const PostingContext& ctx, const QString& docNo)
{
    return RunInTransaction([&]() -> Outcome<int> {
        Query h(QStringLiteral("ProductionHeader"));
        h.setSql(QStringLiteral("select ck_sn, sc_rq from kzm_scrkd where gl_djh=? order by id limit 1"), {docNo});
        h.open();
        if (h.isEmpty()) return Outcome<int>::Refused(QStringLiteral("单据%1不存在，不能删除！").arg(docNo));
        const QString warehouse = h.str(QStringLiteral("ck_sn"));
        const QString date = h.str(QStringLiteral("sc_rq"));

        // Each line by its own kind: production in (sc_flag 1) or return (-1).
        const QString lines = QStringLiteral("select g_sn, sc_sl, sc_dj, sc_zje from kzm_scrksp where gl_djh=? and %1 "
                                             "order by id");
        Money inQty, inCost, outQty, outCost;
        // The sign splits the lines of one document, with a flag of 0 counted as production in.
        // Only %1 is replaced by text; the document number stays a bound parameter.
        const QList<StockLine> in = ReversedLines(lines.arg(QStringLiteral("sc_flag>=0")), {docNo}, &inQty, &inCost);
        const QList<StockLine> out = ReversedLines(lines.arg(QStringLiteral("sc_flag<0")), {docNo}, &outQty, &outCost);
        // A kind without lines gets no month reversal, so a document of returns only leaves the
        // produced figures alone.
        if (!in.isEmpty()) ReverseStockFigures(ctx, StockKind::Produced, date, warehouse, {inQty, inCost, Money()});
        if (!out.isEmpty())
            ReverseStockFigures(ctx, StockKind::ProductionReturned, date, warehouse, {outQty, outCost, Money()});
        ReverseStock(StockKind::Produced, warehouse, in);
        ReverseStock(StockKind::ProductionReturned, warehouse, out);

        ExecSql(QStringLiteral("delete from kzm_scrkd where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_scrksp where gl_djh=?"), {docNo});
        // Both journal kinds are cleared because the lines above may hold both.
        DeleteMovementRows(QStringLiteral("sc"), docNo);
        DeleteMovementRows(QStringLiteral("st"), docNo);
        LogPosting(ctx, DeletionLog(docNo, in.size() + out.size()));
        return int(in.size() + out.size());
    });
}

} // namespace production
