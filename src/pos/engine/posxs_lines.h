#pragma once
// The open bill of the till: its lines stand in kzm_lsxssp under the bill's
// number while goods are rung up; these routines write them. The screen holds
// the number's reservation, so only its own lines are read and changed.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "pos/engine/namespace.h"

namespace pos {

// The goods the till offers for a typed key in a warehouse: goods with a
// stock row there, not the discount item, not locked, whose code, name,
// pinyin short code or barcode contains the key; only goods with stock when
// the books do not sell without stock (or keep whole quantities). By code.
SqlText PosGoodsSql(const QString& warehouseCode, const QString& key);

// The bill's lines in their order with the goods' name, unit, specification,
// prices and maker.
SqlText PosBillLinesSql(const QString& docNo);

// Rings up `qty` of a goods: a line of that goods already on the bill is
// raised (its price and discount kept), else a line is added at the goods'
// sale price (the last retail price when the books use it). Refused, nothing
// written, for a quantity not above 0, and when the books do not sell without
// stock and the bill would take more of the goods than the warehouse holds.
// Gives the line's id.
Outcome<qint64> RingUpGoods(const PostingContext& ctx, const QString& docNo, const QString& warehouseCode,
                            const QString& goodsCode, Money qty);

// What the quantity and the price panels give a line.
struct PosLineValues {
    Money price;
    Money rate = Money(1);
    Money qty = Money(1);
};

// The panels' resets as typed: a negative quantity becomes 1, a discount rate
// outside 0 … 1 becomes 1.
PosLineValues ResetPosLineValues(PosLineValues v);

// Writes the panel's values on a line of the bill: price after discount and
// amount (price × rate × quantity, rounded once). Refused "单价必须大于0，请重新输入！"
// for a price not above 0, a line that is not the bill's, and more than the
// warehouse holds as RingUpGoods refuses it.
Outcome<> ChangePosLine(const QString& docNo, const QString& warehouseCode, qint64 lineId, PosLineValues v);

// Deletes one line of the bill; all its lines. Give the lines deleted.
int DeletePosLine(const QString& docNo, qint64 lineId);
int ClearPosBill(const QString& docNo);

// The bill's total as the screen shows it (cents), and whether it has lines.
Money PosBillTotal(const QString& docNo);
int PosBillLineCount(const QString& docNo);

// The cashier's round-off limit (kzm_admin.a_zreoje).
Money RoundOffLimit(const QString& operatorName);

} // namespace pos

namespace pos {

// The till's recent customers: the customers not forbidden among the ten
// with the newest sales in the movement journal, newest first.
SqlText RecentCustomersSql();

// Replaces the bill grid's font size (kzm_posfont); the stored size, 14 when none.
void SavePosFontSize(int size);
int PosFontSize();

} // namespace pos
