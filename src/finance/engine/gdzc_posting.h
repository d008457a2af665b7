#pragma once
// Fixed assets kept as one running total (kzm_gdzc: the opening amount and the
// current total) and its movements (kzm_zcmx: "期初资产", "资产增加", "资产减少").
// What the fixed assets window and its opening, increase and decrease dialogs
// call, and the statement of the movement list. Each call is one transaction
// under the books' write lock; the movements' sum always equals the total.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "finance/engine/namespace.h"

namespace finance {

struct FixedAssetTotals {
    Money opening; // zc_qcje
    Money total;   // zc_ljje
};
FixedAssetTotals ReadFixedAssetTotals();

// Whether an opening may still be entered: no increase or decrease yet.
bool FixedAssetOpeningAllowed();
// Sets the opening amount (0 included): both totals become the amount and the
// one opening movement, dated the day of the posting, holds it (an opening
// entered again replaces the earlier one). Refused once an increase or
// decrease exists ("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！").
Outcome<> OpenFixedAssets(const PostingContext& ctx, Money amount);

struct AssetMovement {
    Money amount;        // any amount but 0 ("金额必须填写！")
    QString handlerCode; // the row keeps the name; none: "请选择经办人！"
    QString note;        // trimmed and normalised (SanitizeText)
};
// "资产增加": a movement of + amount and the total + amount.
Outcome<> PostAssetIncrease(const PostingContext& ctx, const AssetMovement& m);
// "资产减少": − amount; the total may fall below 0.
Outcome<> PostAssetDecrease(const PostingContext& ctx, const AssetMovement& m);

// The movements of the period (the whole end day included), of one kind when
// given ("资产增加", "资产减少"; empty: all, the opening too), by id.
SqlText AssetMovementsSql(const QString& dateFrom, const QString& dateTo, const QString& kind = {});

} // namespace finance
