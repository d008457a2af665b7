#pragma once
// Posting of a purchase return: goods sent back to a supplier.
//
// The return's lines are written to kzm_thsp under its "CT" number while it is
// entered; posting turns them into their lasting effects, in reverse of a
// receipt and without changing any cost: header with negative amounts, the
// money received back in the cash/bank journal and the account's balance,
// the supplier ledger row ("CT") with its running balance, the supplier's
// balance and the later ledger rows, the day's and the month's figures, the
// movement journal (negative quantities and amounts) and the daily change
// rows, then per line the warehouse stock and the goods totals, the handler's
// counter, the receipt returned from marked returned, and the log.
//
// One transaction: when any statement fails nothing of it stays, the DbError is
// thrown to the caller and the lines are as they were, ready for another try.
// A return that cannot be posted as it stands is refused with the message to
// show, nothing written: no lines, a supplier or warehouse that no longer
// exists, a number saved before or held by another copy of the program, a
// quantity not above 0 or a price below 0, more of a receipt's goods than the
// receipt received, or a second whole return of a receipt.
//
// Lines of the discount goods are treated as the receipt treats them: they
// count in no amount due and move no stock, but are journaled.
#include "core/money.h"
#include "core/document.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// The values of a return at the moment it is saved.
struct PurchaseReturn {
    QString docNo;         // "CT" number; the lines are in kzm_thsp under it
    QString supplierCode;  // kzm_ghsxx.ghs_sn of the picked supplier
    QString warehouseCode; // kzm_ckxx.ck_sn
    QString handlerCode;   // kzm_user.u_sn
    QString date;          // "yyyy-MM-dd"
    Money received;        // paid back by the supplier
    QString accountCode;   // kzm_yhzh.yh_sn of the receiving account (its balance moves)
    QString note;
    // The purchase receipt the return was started from (whole or line return),
    // marked returned (j_th) by the posting; empty for a return from stock.
    QString receiptNo;
    // The whole receipt is returned: refused when the receipt was marked
    // returned before.
    bool wholeReceipt = false;
};

// What the printed return shows besides its values: the names as the window
// shows them.
struct ReturnPrintout {
    PurchaseReturn values;
    DocumentNames names;
};

struct ReturnPostingResult {
    int lineCount = 0; // goods lines that moved stock
    Money due;         // what the lines add up to: the amount due back
};

// Posts the return with the lines under its number; the amount due is their
// sum. Ends the number's reservation.
Outcome<ReturnPostingResult> PostPurchaseReturn(const PostingContext& ctx, const PurchaseReturn& r);

} // namespace purchasing
