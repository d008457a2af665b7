#pragma once
// The rules of the transfer-sale goods picker "添加调货商品(调货销售)", without
// widgets: the statements of its goods lists and of the operator's staged
// transfer lines, and the confirmation that moves the staged lines onto the
// transfer sale being entered.
//
// A staged transfer line is a row of kzm_tempspxf (a_name = the operator)
// whose ts_dj is the sale price, ts_dzl the transfer price paid to the
// supplier ghs_sn, ts_sl the quantity, ts_zje the amount and g_xlh the serial
// numbers (sales/thxs_lines.h StageTransferLine writes them).
#include "core/dcomm.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>
#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

// Which goods a flat or class list of the picker shows (never disabled goods,
// never the discount goods "00000000").
struct TransferGoodsList {
    QString warehouseCode;
    // The class list: only goods of this class (not of its sub-classes).
    std::optional<QString> classCode;
    // Only goods with a stock row in the warehouse, its quantity as kc_sl;
    // else every goods item with its total g_kc as kc_sl.
    bool warehouseOnly = true;
    // Most sold first (g_xspl); else by goods code.
    bool bySalesCount = true;
};
SqlText TransferGoodsSql(const TransferGoodsList& list);

// "最近进货": the goods of the 100 newest purchase journal rows (gl_flag
// "cj", the discount goods left out) that have a stock row in the warehouse,
// with their latest date gl_kdrq, the warehouse's kc_sl and the goods' total
// g_kc; the most purchased (g_cgpl) first.
SqlText RecentTransferPurchasesSql(const QString& warehouseCode);

// The transfer lines staged under the key whose supplier is known, with the
// goods' name, unit and specification and the supplier's name; newest first.
SqlText StagedTransferLinesSql(const QString& key);

// Appends the lines staged under the key whose supplier is known (never
// another window's) to the transfer sale `docNo` (kzm_lsxssp) in the order
// they were staged: sale price ls_dj, quantity, amount (also ls_zhje), rate 1,
// transfer price ls_dhdj, the transfer mark ls_dhbz 1, supplier and serial
// numbers; then empties the key's staging. One transaction: on a failure the
// sale and the staging stay as they were and the DbError is thrown. A number
// already posted or held by another copy of the program is refused, nothing
// written. Gives the number of lines moved.
Outcome<int> ConfirmStagedTransferLines(const QString& key, const QString& docNo);

} // namespace sales
