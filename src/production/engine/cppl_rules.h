#pragma once
// Product formulas (bills of materials, kzm_plxx): what the formula screen,
// its content window and its material dialog offer and store.
//
// Finished ("成品") and semi-finished ("半成品") goods have formulas. A
// finished product is made of raw materials ("原材料") and semi-finished
// goods, a semi-finished product of raw materials only, so a finished product
// is never a material and formulas stay two levels deep: they cannot loop.
// A material occurs once in a product's formula, with the quantity one unit
// of the product needs (fractions kept) and the warehouse it is taken from.
//
// The windows to come list through the statements here and store through the
// rules, which refuse with the message to show and write nothing then.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"

#include <QString>
#include <QStringList>

#include "production/engine/namespace.h"

namespace production {

// Goods kinds (g_lx).
inline const QString kFinishedKind = QStringLiteral("成品");
inline const QString kSemiFinishedKind = QStringLiteral("半成品");
inline const QString kRawMaterialKind = QStringLiteral("原材料");
// The built-in warehouse a new formula line takes its material from ("配料仓库").
inline const QString kFormulaWarehouse = QStringLiteral("100002");

// The radio buttons of the product grid: "全部产品", "成品", "半成品".
enum class ProductFilter { All, Finished, SemiFinished };

// The kinds a product of `productKind` may be made of; none for goods that
// are no product.
QStringList MaterialKindsFor(const QString& productKind);

// The product grid: goods of the filter's kinds whose code, short code, name
// or specification contains the keyword (g_sn, g_name, g_lx, gg_name), in
// code order.
SqlText FormulaProductsSql(ProductFilter filter, const QString& keyword);
// The product list of the content window's product panel: goods other than
// "00000000", g_jy 0, finished or semi-finished, in code order.
SqlText FormulaProductPanelSql();
// Candidate materials of the product: goods of the kinds it may be made of,
// never the product itself nor a material already in its formula (g_sn,
// g_name, dw_name, gg_name, color_name, g_lx, g_jm). Without a class: every
// such goods in code order; with a class (gc_sn): those of the class with
// g_jy 0 and a code other than "00000000", code descending.
SqlText FormulaCandidatesSql(const QString& product, const QString& classSn = QString());
// The product's formula lines with the material's name, unit, kind and the
// warehouse name (id, pl_gsn, g_name, dw_name, gg_name, color_name, g_lx,
// pl_sl, ck_sn, ck_name), in id order; a line whose warehouse is gone is
// not listed.
SqlText FormulaLinesSql(const QString& product);

// The material dialog's checks: the quantity per unit above 0, a warehouse
// chosen and there.
Outcome<> CheckFormulaLine(const QString& warehouse, Money qtyPerUnit);

// Adds a material to the product's formula; gives the line's id. Refused: the
// checks above, a product that is no finished or semi-finished goods, a
// material of a kind the product may not be made of (a finished product
// never is one), the product itself, a material already in the formula.
Outcome<qint64> AddFormulaLine(const QString& product, const QString& material, const QString& warehouse,
                               Money qtyPerUnit);
// Changes the quantity and warehouse of a formula line (refused as above).
Outcome<> ChangeFormulaLine(qint64 id, const QString& warehouse, Money qtyPerUnit);
void DeleteFormulaLine(qint64 id);

// A product the formula screen may delete: refused with "该商品已发生过业务，
// 不能删除！" when it occurs in purchase lines, sales lines or stock.
Outcome<> CheckFormulaProductUnused(const QString& product);
// Deletes a product from the formula screen: refused with "该商品已发生过业务，
// 不能删除！" when it occurs in purchase lines, sales lines or stock. Only the
// goods row goes; formula lines naming it stay.
Outcome<> DeleteFormulaProduct(const QString& product);

} // namespace production
