#pragma once
// The material lines of the outsourcing documents being entered.
//
// The outsourced order and the material adjustment stage their lines in
// kzm_scjgdpltmp under the window's key (yl_djh, the number the window
// reserved) until they are saved: an order's lines carry no number (gl_djh
// empty), the product being made in g_sn and the warehouse each material
// leaves from; an adjustment's lines carry the order they correct in gl_djh,
// that order's product in g_sn and no warehouse (the adjustment's own is
// written when it is saved). A window reads, changes and posts only the
// lines of its own key; a_name records who staged them.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>
#include <QStringList>

#include "production/engine/namespace.h"

namespace production {

// The order's lines for `product` made `qty` times: the key's staged lines
// replaced by one per formula line of the product whose material and
// warehouse exist, in formula order: pl_sl and ck_sn from the formula,
// pl_dj = pl_cb = the material's g_jj, pl_zsl = pl_sl × qty, pl_zcb =
// g_jj × pl_sl × qty. Gives the number of lines.
int StageOrderMaterials(const PostingContext& ctx, const QString& key, const QString& product, Money qty);
// A new order quantity: every line staged under the key again pl_zsl =
// pl_sl × qty, pl_zcb = pl_sl × pl_dj × qty (a quantity set by hand is
// overwritten).
void RescaleOrderMaterials(const QString& key, Money qty);
// The needed quantity of one line staged under the key set by hand: pl_zsl =
// qty, pl_zcb = qty × pl_cb. Refused for a quantity not above 0
// ("需要数量必须大于0！"), for a material the line's warehouse holds no stock
// row of ("此产品配料库存不足，不能添加生产！") and for more than it holds
// ("此产品配料库存不足，不能生产！").
Outcome<> SetOrderMaterialQty(const QString& key, qint64 lineId, Money qty);
// The codes of the order lines staged under the key that need more than the
// stock row of their material and warehouse holds (none: 0), in line order;
// each line by itself.
QStringList ShortOrderMaterials(const QString& key);

// An adjustment line against the order's material line `orderLineId`
// (kzm_wfjgdpl.id), staged under the key: the order number, product,
// material, pl_sl and pl_cb of that line, pl_zsl = qty, pl_zcb = qty × pl_cb.
// Refused for a quantity of 0 ("物料数量不能为0！") and a line that is no
// more. Gives the staged line's id.
Outcome<qint64> StageAdjustmentLine(const PostingContext& ctx, const QString& key, qint64 orderLineId, Money qty);
// A staged adjustment line's new quantity (refused for 0 as above).
Outcome<> SetAdjustmentLineQty(const QString& key, qint64 lineId, Money qty);

// Deletes one line staged under the key.
void DeleteStagedMaterial(const QString& key, qint64 lineId);

// The lines staged under the key with the material's g_name, dw_name,
// gg_name and color_name and the kind of line djlx ("原始配料" for an
// order's, "调整配料" for an adjustment's), in line order.
SqlText StagedMaterialsSql(const QString& key, bool adjustment);

} // namespace production
