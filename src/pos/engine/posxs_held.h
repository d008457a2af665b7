#pragma once
// Held bills: a bill put aside at the till (its lines moved from kzm_lsxssp
// into kzm_posxssp under a kzm_posxsd header noted "gd" with no payment kind)
// and brought back under its own number later. Each routine is one
// transaction: a refusal or a failure leaves the bill where it was.
#include "core/dcomm.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "pos/engine/namespace.h"

namespace pos {

// The open bill as the screen holds it when it is put aside.
struct PosHold {
    QString docNo;
    QString customerCode;
    QString handlerCode;
    QString warehouseCode;
    QString memberCode; // kzm_hyxx.hy_sn, empty without a member
};

// Holds the bill: its lines copied into kzm_posxssp in their order and taken
// from kzm_lsxssp, the header with the customer, assistant, warehouse, member,
// the time and the total; the number's reservation ends. Gives the number of
// lines. Refused for a bill without lines, a number already on a counter bill
// or one another copy holds.
Outcome<int> HoldBill(const PostingContext& ctx, const PosHold& hold);

// A held bill brought back: what the screen restores.
struct RecalledBill {
    QString docNo;
    QString customerCode;
    QString handlerCode;
    QString warehouseCode;
    QString memberCode;
    Money total;
    int lineCount = 0;
};

// Brings the held bill back: its lines into kzm_lsxssp under its number (the
// price after discount recomputed), the number reserved for this copy, the
// held rows deleted. Refused when the number is no held bill (a paid bill
// whatever its note), already has open lines or is another copy's.
Outcome<RecalledBill> RecallHeldBill(const QString& docNo);

// Deletes a held bill, header and lines; refused when the number is no held bill.
Outcome<> DeleteHeldBill(const QString& docNo);

// When PosKeepTodayHeldOnly is on: deletes the held bills of earlier days,
// lines and headers.
void PurgeOldHeldBills();

// Whether the number is a held bill.
bool IsHeldBill(const QString& docNo);

// The held bills held from `from` to `to` (dates "yyyy-MM-dd", both whole
// days), in the order they were held: every header column, the payable
// (pos_yfje) as the till would ask for it with `paymentDecimals` (the total
// cut, PosPayable), with the member's name (hyname) and card number (hybh),
// empty without a member. A keyword keeps the bills whose member's name or
// card number contains it; an empty one keeps all, with or without member.
SqlText HeldBillsSql(const QString& from, const QString& to, const QString& keyword, int paymentDecimals);
// A held bill's lines in their order with the goods' name (g_name) and the
// price after discount (dhdj).
SqlText HeldLinesSql(const QString& docNo);

} // namespace pos
