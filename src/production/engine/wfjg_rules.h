#pragma once
// The material lines of the outsourcing documents being entered.
//
// The outsourced order and the material adjustment stage their lines per
// operator in kzm_scjgdpltmp (a_name the operator) until they are saved:
// an order's lines carry no number (gl_djh empty), the product being made in
// g_sn and the warehouse each material leaves from; an adjustment's lines
// carry the order they correct in gl_djh, that order's product in g_sn and
// no warehouse (the adjustment's own is written when it is saved). Each
// kind of document reads only its own kind of staged lines.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>
#include <QStringList>

#include "production/engine/namespace.h"

namespace production {

// Deletes every staged line of the context's operator (both kinds).
void ClearStagedMaterials(const PostingContext& ctx);

// The order's lines for `product` made `qty` times: the operator's staged
// lines replaced by one per formula line of the product whose material and
// warehouse exist, in formula order: pl_sl and ck_sn from the formula,
// pl_dj = pl_cb = the material's g_jj, pl_zsl = pl_sl × qty, pl_zcb =
// g_jj × pl_sl × qty. Gives the number of lines.
int StageOrderMaterials(const PostingContext& ctx, const QString& product, Money qty);
// A new order quantity: every staged order line again pl_zsl = pl_sl × qty,
// pl_zcb = pl_sl × pl_dj × qty (a quantity set by hand is overwritten).
void RescaleOrderMaterials(const PostingContext& ctx, Money qty);
// The needed quantity of one staged order line set by hand: pl_zsl = qty,
// pl_zcb = qty × pl_cb. Refused for a quantity not above 0 ("需要数量必须大于0！"),
// for a material the line's warehouse holds no stock row of
// ("此产品配料库存不足，不能添加生产！") and for more than it holds
// ("此产品配料库存不足，不能生产！").
Outcome<> SetOrderMaterialQty(const PostingContext& ctx, qint64 lineId, Money qty);
// The codes of the staged order lines that need more than the stock row of
// their material and warehouse holds (none: 0), in line order; each line by
// itself.
QStringList ShortOrderMaterials(const QString& operatorName);

// An adjustment line against the order's material line `orderLineId`
// (kzm_wfjgdpl.id): the order number, product, material, pl_sl and pl_cb of
// that line, pl_zsl = qty, pl_zcb = qty × pl_cb. Refused for a quantity of 0
// ("物料数量不能为0！") and a line that is no more. Gives the staged line's id.
Outcome<qint64> StageAdjustmentLine(const PostingContext& ctx, qint64 orderLineId, Money qty);
// A staged adjustment line's new quantity (refused for 0 as above).
Outcome<> SetAdjustmentLineQty(const PostingContext& ctx, qint64 lineId, Money qty);

// Deletes one staged line of the operator.
void DeleteStagedMaterial(const PostingContext& ctx, qint64 lineId);

// The staged lines of the operator with the material's g_name, dw_name,
// gg_name and color_name and the kind of line djlx ("原始配料", "调整配料"), in
// line order: an order's (`adjustment` false) or an adjustment's.
SqlText StagedMaterialsSql(const QString& operatorName, bool adjustment);

} // namespace production
