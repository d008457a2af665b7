/*
 * Recognises a sale made out of lent goods and undoes it. The link is a kzm_jhgl return row
 * (jh_flag 'h') that carries the sale number in t_ph. Taking the sale back deletes these rows, so
 * IsLentConversionSale has to be asked beforehand. No transaction is opened here; one that covers
 * all the steps is up to the caller.
 */
#include "sales/engine/wlzwkh_dele_lent.h"

#include "core/dcomm.h"
#include "core/ledger.h"
#include "core/lookups.h"
#include "core/query.h"
#include "core/stockbook.h"
#include "sales/engine/documentkinds.h"

#include "sales/engine/namespace.h"

namespace sales {

bool IsLentConversionSale(const QString& docNo)
{
    return RowExists(QStringLiteral("select 1 from kzm_jhgl where jh_flag='h' and t_ph=?"), {docNo});
}

void TakeBackLentConversionSale(const PostingContext& ctx, const QString& docNo, const LentSaleHeader& h)
{
    Query l(QStringLiteral("LentSaleLines"));
    l.setSql(QStringLiteral("select g_sn, ls_sl, ls_dj, ls_zje from kzm_lsxssp where gl_djh=? order by id"), {docNo});
    l.open();
    QList<StockLine> sold;
    QList<DailyChange> changes;
    QStringList goods;
    for (int i = 0; i < l.recordCount(); ++i) {
        const QString g = l.text(i, 0);
        const Money qty = Money::fromVariant(l.value(i, 1));
        goods << g;
        if (qty > Money()) changes.append({g, {}, {}, {}, Money() - qty, {}, {}});
        sold.append({g, qty, Money::fromVariant(l.value(i, 2)), Money::fromVariant(l.value(i, 3))});
    }
    // Called while the sale's "xs" journal rows still stand; they are deleted further down.
    TakeBackStockFigures(ctx, StockKind::Sale, h.date, h.warehouse, QStringLiteral("xs"), docNo, h.receivable);
    AddDailyChanges(ctx, ctx.time.left(10), changes, ReadGoodsLabels(goods));
    ReverseStock(StockKind::LentSold, h.warehouse, sold, ReversedCounters::Restored);
    TakeBackCashRows(docNo);
    TakeBackLedgerRows(QStringLiteral("kh"), h.customer, docNo, QStringLiteral("XS"), h.date);
    DeleteMovementRows(QStringLiteral("xs"), docNo);

    // The lent line is outstanding again by what the return row closed.
    Query r(QStringLiteral("LentSaleReturnRows"));
    r.setSql(QStringLiteral("select id, t_scrq, jh_sl from kzm_jhgl where jh_flag='h' and t_ph=? order by id"), {docNo});
    r.open();
    for (int i = 0; i < r.recordCount(); ++i) {
        // t_scrq of the return row holds the id of the lent row (jh_flag 'j'). If that row shows 5
        // and the return row 3, it goes back to 2.
        ExecSql(QStringLiteral("update kzm_jhgl set jh_sl=jh_sl-? where id=? and jh_flag='j'"),
                {Money::fromVariant(r.value(i, 2)), r.text(i, 1).toLongLong()});
        // Only now may the return row go, as its quantity was needed for the update above.
        ExecSql(QStringLiteral("delete from kzm_jhgl where id=?"), {r.value(i, 0).toLongLong()});
    }
    DeleteSaleDocument(docNo);
}

} // namespace sales
