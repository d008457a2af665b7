#pragma once
// The purchase ("j") and return ("t") reference lists: goods with a quantity
// the operator keeps as a shopping list (kzm_ckjth). They change no stock. A
// goods item is in a list at most once: saving a goods item that is already
// there changes the quantity of its row.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"

#include <optional>

#include "inventory/engine/namespace.h"

namespace inventory {

// The rows of one list with the goods' columns (g_name, dw_name, gg_name,
// color_name, g_sccs, g_kc), in the order they were added.
SqlText ReferenceListSql(const QString& kind);

// True when the list holds the goods item.
bool ReferenceRowExists(const QString& kind, const QString& goods);

// What the quantity dialog shows of a goods item: its row, the name of its
// supplier (empty when the goods has none or the supplier row is missing)
// and, when the list holds it, the quantity stored.
struct ReferenceGoods {
    QString code, name, spec, unit, colour, note, maker;
    Money stock;
    QString supplierName;
    std::optional<Money> stored;
};
std::optional<ReferenceGoods> ReadReferenceGoods(const QString& kind, const QString& goods);

// Puts the goods item into the list with the quantity, in one transaction: a
// new row (the supplier's name copied, today's date) or, when the list holds
// the goods already, the quantity of that row. The quantity is 0 to 99999
// (the field's five characters); the goods must exist.
Outcome<> SaveReference(const QString& kind, const QString& goods, Money quantity);

// Removes the row.
void DeleteReference(qint64 id);

// The searches of the add dialog, columns g_sn, g_name, gc_name, dw_name,
// gg_name, color_name, xssl, g_kc; goods in use (not disabled, not the
// discount item) by goods code.
//
// By condition: xssl = the sales of the period less the customer returns of
// the period (dates "yyyy-MM-dd", the end day included); goods of the class
// (its code a prefix of theirs; empty for all) whose xssl is not 0 and is
// above `salesAbove` or whose stock is below `stockBelow`.
SqlText ReferenceConditionSql(const QString& from, const QString& to, const QString& classCode, Money salesAbove,
                              Money stockBelow);
// By goods: goods with a stock row whose code, name or short code contains the
// keyword; `alarmOnly` lists instead every such goods item below its minimum
// stock. xssl = the sold quantity of its stock rows.
SqlText ReferenceGoodsSql(const QString& keyword, bool alarmOnly);
// By supplier: as by goods, of the goods whose supplier's code, name or short
// code contains the keyword.
SqlText ReferenceSupplierSql(const QString& keyword);

} // namespace inventory
