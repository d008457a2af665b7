#pragma once
// Posting of a customer return: goods a customer brings back.
//
// The return's lines are written to kzm_xsthsp under its "XT" number while it
// is entered; posting turns them into the sale's effects reversed: header with
// negative amounts (kzm_xsthd), the refund out of the account and into the
// cash/bank journal, the customer ledger row ("XT") with its running balance,
// the customer's balance and the later ledger rows, the day's and the month's
// figures taken down, the movement journal (kind "xt", negative quantities and
// amounts) and the daily change rows, the goods back into stock through the
// stock book (costs unchanged), the handler's counter, the log and, for a
// whole return, the sale marked returned (ls_th = 1).
//
// One transaction: when any statement fails nothing of it stays (the sale's
// mark included), the DbError is thrown to the caller and the lines are as
// they were. A return that cannot be posted as it stands is refused with the
// message to show, nothing written: no lines, an unknown customer, warehouse
// or handler, a number posted before or held by another copy of the program,
// a whole return of a sale returned whole before. Printing follows the commit.
#include "core/money.h"
#include "core/document.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "sales/engine/namespace.h"

namespace sales {

// The values of the return window at the moment the return is saved.
struct CustomerReturn {
    QString docNo;         // "XT" number; the lines are in kzm_xsthsp under it
    QString customerCode;  // kzm_khxx.kh_sn of the customer picked from the list
    QString warehouseCode; // kzm_ckxx.ck_sn
    QString handlerCode;   // kzm_user.u_sn
    QString date;          // "yyyy-MM-dd"
    Money refund;          // paid back to the customer now
    QString accountCode;   // kzm_yhzh.yh_sn of the account the refund leaves
    QString note;
    // The sale handed over as a whole: the return's amount due is the sale's
    // receivable (ls_yfje), and the sale is marked returned. Empty for a return
    // of picked or single lines, whose amount due is the sum of its lines.
    QString wholeSaleNo;
};

// What the printed return shows besides its values: the names as the window
// shows them.
struct CustomerReturnPrintout {
    CustomerReturn values;
    DocumentNames names;
};

struct CustomerReturnResult {
    int lineCount = 0;
    Money due;    // A: the amount due back as stored (negated) in th_yfje
    Money profit; // th_lr
};

// Posts the return with the lines under its number. Ends the number's
// reservation.
Outcome<CustomerReturnResult> PostCustomerReturn(const PostingContext& ctx, const CustomerReturn& r);

} // namespace sales
