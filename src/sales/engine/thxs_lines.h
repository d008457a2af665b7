#pragma once
// The lines of a transfer sale while it is entered: kzm_lsxssp rows under the
// sale's "XS" number, each with its supplier (ghs_sn), transfer price
// (ls_dhdj) and the transfer mark ls_dhbz 1.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "sales/engine/namespace.h"

namespace sales {

// The transfer price a new line starts at, by PurchasePriceRule: the goods'
// average purchase price, the last ("1") or the preset one ("2").
Money DefaultTransferPrice(const QString& goodsSn);

struct TransferLineValues {
    QString goods;
    QString supplierCode; // a supplier of the list (kzm_ghsxx.ghs_sn)
    Money transferPrice;  // paid to the supplier per unit
    Money price;          // sale price
    Money qty;
    QString serials;
};

// Adds a line (amount = quantity × price, discount rate 1); gives its id.
// Refused: "请选择供货商！" for a supplier that is not in the list, "数量不能为0！"
// for quantity 0, "商品不存在！" for goods that are not there.
Outcome<qint64> AddTransferLine(const PostingContext& ctx, const QString& docNo, const TransferLineValues& v);
// Changes the line with the id under the number, with the same refusals.
Outcome<> ChangeTransferLine(const QString& docNo, qint64 lineId, const TransferLineValues& v);
void DeleteTransferLine(const QString& docNo, qint64 lineId);

// The transfer-sale goods picker's staged lines (kzm_tempspxf under the key
// of the window that opened it): sale price in ts_dj, transfer price in
// ts_dzl, supplier, quantity, amount = quantity × price, serial numbers; the
// same refusals as above. Stages a line; gives its id.
Outcome<qint64> StageTransferLine(const PostingContext& ctx, const QString& key, const TransferLineValues& v);
// Changes the key's staged line with the id; refused when it is gone.
Outcome<> ChangeStagedTransferLine(const QString& key, qint64 id, const TransferLineValues& v);

} // namespace sales
