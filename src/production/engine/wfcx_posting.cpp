#include "production/engine/wfcx_posting.h"

#include "core/dcomm.h"
#include "core/document.h"
#include "core/posting.h"
#include "core/query.h"
#include "core/stockbook.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

// Puts back what one run of lines of one warehouse took out, in one month.
void PutBack(StockKind kind, const QString& month, const QString& warehouse, const QList<StockLine>& lines)
{
    if (lines.isEmpty()) return;
    MonthFigures f;
    for (const StockLine& l : lines) {
        f.stockQty += l.qty;
        f.stockValue += l.amount;
    }
    // The month row opens with the stock as it stands: before the stock moves.
    AddMonthFigures(month, warehouse, f);
    ReverseStock(kind, warehouse, lines, ReversedCounters::Restored);
}

// Lines "month, warehouse, goods, qty, price, amount" taken back run by run
// of one month and warehouse, in the statement's order.
int PutBackLines(StockKind kind, const QString& sql, const QString& docNo)
{
    Query q(QStringLiteral("OutsourcedPutBack"));
    q.setSql(sql, {docNo});
    q.open();
    for (int i = 0; i < q.recordCount();) {
        const QString month = q.text(i, 0).left(7);
        const QString warehouse = q.text(i, 1);
        QList<StockLine> run;
        for (; i < q.recordCount() && q.text(i, 0).left(7) == month && q.text(i, 1) == warehouse; ++i)
            run.append({q.text(i, 2), Money::fromVariant(q.value(i, 3)), Money::fromVariant(q.value(i, 4)),
                        Money::fromVariant(q.value(i, 5))});
        PutBack(kind, month, warehouse, run);
    }
    return q.recordCount();
}

} // namespace

Outcome<int> DeleteOutsourcedOrder(const PostingContext&, const QString& docNo)
{
    return RunInTransaction([&]() -> Outcome<int> {
        Query h(QStringLiteral("DeletedOrder"));
        h.setSql(QStringLiteral("select wf_flag, wf_fdrq from kzm_wfjgd where gl_djh=? order by id limit 1"), {docNo});
        h.open();
        if (h.isEmpty()) return Outcome<int>::Refused(QStringLiteral("单据%1不存在，不能删除！").arg(docNo));
        if (h.text(0, 0) == QLatin1String("1") ||
            RowExists(QStringLiteral("select 1 from kzm_wfshd where gl_djh2=?"), {docNo}))
            return Outcome<int>::Refused(QStringLiteral("该单据已经收货，不能删除！"));

        // The order's materials in the order's month.
        int n = PutBackLines(StockKind::Consumed,
                             QStringLiteral("select h.wf_fdrq, l.ck_sn, l.pl_gsn, l.pl_zsl, l.pl_dj, l.pl_zcb "
                                            "from kzm_wfjgdpl l join kzm_wfjgd h on h.gl_djh=l.gl_djh "
                                            "where l.gl_djh=? order by l.id"),
                             docNo);
        // Each adjustment line in its own adjustment's month.
        n += PutBackLines(StockKind::MaterialAdjusted,
                          QStringLiteral("select coalesce((select t.wt_rq from kzm_wftzd t where t.gl_djh=l.gl_djh "
                                         "order by t.id limit 1), ''), l.ck_sn, l.pl_gsn, l.pl_zsl, l.pl_cb, l.pl_zcb "
                                         "from kzm_wftzdpl l where l.gl_djh2=? order by l.id"),
                          docNo);

        ExecSql(QStringLiteral("delete from kzm_wfjgd where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_wfjgdpl where gl_djh=?"), {docNo});
        ExecSql(QStringLiteral("delete from kzm_wftzdpl where gl_djh2=?"), {docNo});
        // The order's material rows, and those its adjustments wrote for it.
        DeleteMovementRows(QStringLiteral("pl"), docNo);
        DeleteOrderMovementRows(QStringLiteral("pl"), docNo);
        return n;
    });
}

} // namespace production
