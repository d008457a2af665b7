/*
 * Turns a material pick or return into a stock transfer and hands it to the inventory posting,
 * whose result, refusal included, goes back to the caller unchanged.
 */
#include "production/engine/lltl_posting.h"

#include "core/dcomm.h"
#include "inventory/engine/kcdb_posting.h"

#include "production/engine/namespace.h"

namespace production {

namespace {

QString WarehouseName(const QString& code)
{
    // The lowest id wins when a code occurs twice.
    return QueryScalar(QStringLiteral("select ck_name from kzm_ckxx where ck_sn=? order by id limit 1"), {code}).trimmed();
}

} // namespace

QString PickNotePrefix(const QString& fromName, const QString& toName)
{
    return QStringLiteral("(“") + fromName + QStringLiteral("”领入“") + toName + QStringLiteral("”)");
}

Outcome<int> PostMaterialPick(const PostingContext& ctx, const MaterialPick& p)
{
    inventory::StockTransfer t;
    t.docNo = p.docNo;
    t.fromWarehouse = p.fromWarehouse;
    t.toWarehouse = p.toWarehouse;
    t.date = p.date;
    t.handlerCode = p.handlerCode;
    // Trimmed before the cut, so leading blanks do not use up the 30 characters. The prefix goes
    // in its own field and is not shortened with the note.
    t.note = p.note.trimmed().left(30);
    t.notePrefix = PickNotePrefix(WarehouseName(p.fromWarehouse), WarehouseName(p.toWarehouse));
    return inventory::PostStockTransfer(ctx, t);
}

} // namespace production
