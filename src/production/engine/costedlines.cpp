/*
 * Reads the costed lines of a document and posts them to the journal, the month row and the stock.
 * One pass over the lines builds the journal rows and the stock lines and adds up quantity and
 * cost for the month row. No transaction is opened here, so the caller must hold one for the three
 * writes to stand or fall together.
 */
#include "production/engine/costedlines.h"

#include "core/dcomm.h"
#include "core/query.h"

#include "production/engine/namespace.h"

namespace production {

QList<CostedLine> ReadCostedLines(const QString& sql, const QString& docNo)
{
    // Columns are taken by position, and the statement needs exactly one placeholder, for the
    // number.
    Query q(QStringLiteral("CostedLines"));
    q.setSql(sql, {docNo});
    q.open();
    QList<CostedLine> lines;
    for (int i = 0; i < q.recordCount(); ++i)
        lines.append({q.text(i, 0), Money::fromVariant(q.value(i, 1)), Money::fromVariant(q.value(i, 2)),
                      Money::fromVariant(q.value(i, 3)), q.text(i, 4)});
    return lines;
}

void PostCostedLines(const PostingContext& ctx, const CostedDocument& d, const DocumentParties& state,
                     const QList<CostedLine>& lines)
{
    const QString deptName =
        QueryScalar(QStringLiteral("select de_name from kzm_dept where de_sn=? order by id limit 1"), {d.deptCode});
    QStringList goods;
    QList<MovementLine> journal;
    QList<StockLine> stock;
    Money qty, cost;
    for (const CostedLine& l : lines) {
        goods << l.goods;
        // Only the journal carries the sign. A return of 3 at 2.00 is written as quantity -3 and
        // amount -6.00 with 3 remaining, while its stock line stays at 3 and 6.00 and takes its
        // direction from stockKind.
        MovementLine m{l.goods, l.cost, d.isReturn ? -l.qty : l.qty, d.isReturn ? -l.total : l.total, Money(),
                       l.operatorName, QString()};
        m.remaining = l.qty;
        journal << m;
        stock.append({l.goods, l.qty, l.cost, l.total});
        qty += l.qty;
        cost += l.total;
    }
    goods.removeDuplicates();
    AddMovementRows({d.journalFlag, d.docNo, d.date, state.handlerName, d.warehouseCode, state.warehouseName, d.deptCode,
                     deptName},
                    journal, ReadGoodsLabels(goods));
    AddStockFigures(ctx, d.stockKind, d.date, d.warehouseCode, {qty, cost, Money()});
    MoveStock(d.stockKind, d.warehouseCode, stock);
}

} // namespace production
