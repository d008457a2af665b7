#pragma once
// Processing order lines: what the processing window, its product picker and
// its quantity dialog (and the waiting-orders tab) do with product lines and
// the material lines derived from the formulas.
//
// A product line names a product with a formula, the quantity to produce and
// its unit production cost: Σ over its formula lines of the material's g_jj ×
// the quantity per unit, taken once when the product is picked. Its material
// lines are the product's formula lines as they stand whenever the line is
// added or its quantity changed: material, quantity per unit, the material's
// g_jj of that moment, total quantity and cost, the formula's warehouse.
//
// Lines live in one of three places: the order being entered (kzm_scjgdlb,
// kzm_scjgdpl under the window's number), a waiting order (kzm_scjgdwshlb,
// kzm_scjgdwshpl; only while it waits for audit) and the picker's staging
// (kzm_tempspxf, kzm_scjgdpltmp under the key of the window that opened the
// picker, its reserved number, in yl_djh). Every rule here is one
// transaction; a refusal writes nothing.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

// Where a processing line is kept.
enum class ProcessingTarget {
    Entry,   // the order being entered, under the window's number
    Pending, // a waiting order
    Staged,  // the picker's lines, under the opening window's key (the "number" of a Staged rule)
};

// Σ g_jj × pl_sl over the product's formula lines (0 without any).
Money UnitProductionCost(const QString& product);

// The quantity dialog's checks, in its order: a quantity above 0 ("数量必须
// 大于0，重新输入！"); every formula material of the product with a stock
// row in its formula warehouse holding at least pl_sl × quantity ("此产品配料
// 库存不足，不能添加生产！"). Each product is checked alone against the stock
// as it stands; lines already on the order do not count against it.
Outcome<> CheckProcessingQuantity(const QString& product, Money qty);

// The quantity dialog's preview of the product's formula for a quantity:
// g_jj (cost), pl_gsn, g_name, dw_name, gg_name, color_name, ck_name, pl_sl,
// xql (pl_sl × qty), xqcb (xql × g_jj), kcl (kc_sl of the material's row in
// its warehouse, null without one), in formula order.
SqlText MaterialPreviewSql(const QString& product, Money qty);

// The picker's products: goods with g_jy 0, finished or semi-finished, with
// at least one formula line, neither staged under the key nor on the target
// order (Entry: the order being entered, Pending: the waiting order), most
// often processed first (g_jgpl descending); with a class, those of the class.
// Columns g_sn, g_name, dw_name, gg_name, color_name, g_kc, g_jm, g_jgpl.
SqlText ProcessingPickerSql(const QString& key, ProcessingTarget target, const QString& docNo,
                            const QString& classSn = QString());
// (The picker's formula preview of a product is FormulaLinesSql.)

// Adds a product line with the quantity to the order being entered, with
// its unit cost and material lines; gives the line's id. Refused for a
// product already on the order and by the quantity dialog's checks.
Outcome<qint64> AddProcessingProduct(const PostingContext& ctx, const QString& docNo, const QString& product, Money qty);
// Stages a picked product under the key (a tempspxf row and its material
// lines in kzm_scjgdpltmp); gives the staged id. Refused for a product staged
// under the key already and by the dialog's checks.
Outcome<qint64> StageProcessingProduct(const PostingContext& ctx, const QString& key, const QString& product, Money qty);
// Changes the quantity of the product's line in the target: the line cost
// follows at the line's unit cost and the material lines are rebuilt from the
// formula with the materials' current g_jj. Refused by the dialog's checks,
// for a line that is not there, and for a waiting order no longer waiting.
Outcome<> ChangeProcessingQuantity(const PostingContext& ctx, ProcessingTarget target, const QString& docNo,
                                   const QString& product, Money qty);
// Deletes the product line `lineId` (a staged id for Staged) and the material
// lines of its product under the number; a waiting order whose last line goes
// goes with it. Refused for a waiting order no longer waiting.
Outcome<> DeleteProcessingProduct(ProcessingTarget target, const QString& docNo, qint64 lineId);
// The picker's "确定(F5)": the lines staged under the key become lines of the
// target order (Entry or Pending) under the number, in staged order, with
// their staged material lines; the key's staging is cleared. Gives the
// number of lines copied. Refused for a waiting order no longer waiting.
Outcome<int> ConfirmStagedProducts(const QString& key, ProcessingTarget target, const QString& docNo);

// The printed order (report "cpjgd.fr3") of the order being entered or of a
// waiting order: one row per material line with its product line (gl_djh,
// g_sn, g_name, dw_name, gg_name, jg_sl, jg_bfsl, jg_cb, jg_zcb, gsn the
// product of the material line, pl_gsn, pl_sl, pl_dj, pl_cb, pl_zsl, pl_zcb,
// pl_note, gname, dwname, ggnme of the material), by product line then
// material line; and the sums zsl, zcb, bfsl of its product lines.
SqlText ProcessingPrintSql(ProcessingTarget target, const QString& docNo);
SqlText ProcessingPrintTotalsSql(ProcessingTarget target, const QString& docNo);

// Refuses a number that is not a waiting processing order.
Outcome<> CheckProcessingOrderWaiting(const QString& docNo);

} // namespace production
