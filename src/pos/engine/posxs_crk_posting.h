#pragma once
// Money put into the till and taken out of it (kzm_crk, "RK" deposits and
// "CK" withdrawals numbered per day), and the sums the shift hand-over shows.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "pos/engine/namespace.h"

namespace pos {

enum class DrawerMovement { Deposit, Withdrawal };

// The number the next movement of the kind would take today (for the dialog
// to show; the posting takes its own).
QString NextDrawerNo(DrawerMovement kind, const QString& date);

// One kzm_crk row in the context's operator's name, its number taken inside
// the transaction; gives the number. Refused "金额必须大于0！" for an amount
// not above 0.
Outcome<QString> PostDrawerMovement(const PostingContext& ctx, DrawerMovement kind, Money amount);

// What the hand-over shows for a shift: from `from` to `to` (date and time
// texts), every operator's paid bills, returns and drawer movements. Held
// bills are no sales and are left out.
struct HandOverSums {
    Money sales;        // Σ pos_yfje of the paid bills
    Money cash;         // Σ pos_xj
    Money storedValue;  // Σ pos_czk
    Money bankCard;     // Σ pos_yhk
    Money voucher;      // Σ pos_djq
    Money returns;      // Σ pos_yfje of the returns (negative)
    Money deposits;     // Σ crk_je "r"
    Money withdrawals;  // Σ crk_je "c"
    Money toHandOver() const { return deposits + returns + sales - withdrawals; }
};
HandOverSums ReadHandOverSums(const QString& from, const QString& to);

// The current cashier's goods sold from `from` to `to` (date and time texts):
// g_sn, gname, sl, zje per goods, goods code descending; held bills left out.
SqlText CashierDetailSql(const QString& cashier, const QString& from, const QString& to);

} // namespace pos
