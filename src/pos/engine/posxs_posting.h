#pragma once
// Posting of a paid counter bill.
//
// The bill's lines stand in kzm_lsxssp under its "XS" number while it is rung
// up; paying posts it as an ordinary retail sale besides its own counter
// records: the counter bill (kzm_posxsd, its lines copied into kzm_posxssp),
// the sale's header (kzm_lsxsd), the money into the receiving account with its
// journal row, the customer ledger row (due and paid equal), the day's and
// month's figures, the movement journal, the daily changes, the stock through
// the stock book, the assistant's counter and the log. The lines stay in
// kzm_lsxssp as the posted sale's lines.
//
// One transaction: a refusal or a failure leaves nothing written and the bill
// open under its number, ready for another try.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"
#include "pos/engine/posxs_payment.h"

#include <QString>

#include "pos/engine/namespace.h"

namespace pos {

// The bill being paid as the screen and the payment dialog hold it. The
// posting takes its total from the lines under the number.
struct PosSale {
    QString docNo;         // the bill's "XS" number
    QString customerCode;  // kzm_khxx.kh_sn
    QString warehouseCode; // kzm_ckxx.ck_sn
    QString handlerCode;   // kzm_user.u_sn of the shop assistant
    QString accountCode;   // kzm_yhzh.yh_sn of the account taking the money
    QString note;          // the bill's note (pos_note, ls_note)
    QString paymentNote;   // the payment's note (the ledger row's k_note)
    int paymentDecimals = 0; // PosPaymentDecimals: the payable is the total cut to these
    Money roundOff;        // knocked off the payable, within the cashier's limit
    PaymentKind kind = PaymentKind::Cash;
    Money tendered;        // handed over in the kind (combined: the cash part)
    Money storedValue;     // combined payment: the card, bank card and voucher parts
    Money bankCard;
    Money voucher;
};

struct PosSaleResult {
    int lineCount = 0;
    Money total;   // the lines' amounts rounded to cents
    Money payable; // the total cut to the payment decimals
    Money writtenOff; // 抹零: what the cut left off the total and the cashier's round-off
    Money received; // total − written off: what the sale is worth
    Money change;
};

// Posts the paid bill. Refused, nothing written: no lines under the number; a
// customer, warehouse, assistant or account that is not there; a round-off
// negative, above the cashier's limit or above the payable; too little
// tendered ("付款金额不足，不能保存！"); when the books do not allow selling
// without stock, a goods whose quantity on the bill exceeds the warehouse's
// stock ("库存不足，不能销售！"); a number already paid or held.
Outcome<PosSaleResult> PostPosSale(const PostingContext& ctx, const PosSale& sale);

} // namespace pos
