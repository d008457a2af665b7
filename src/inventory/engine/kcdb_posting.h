#pragma once
// Posting of a stock transfer: goods leave one warehouse and enter another.
//
// The lines are in kzm_dbsp under the transfer's number while it is entered.
// Posting writes the header, then per line takes the quantity out of the
// sending warehouse's stock row and puts it into the receiving one's (a row
// the receiving warehouse lacks is made at the sending row's cost; an
// existing row keeps its cost), moves the value (quantity × the sending
// cost) from the sending warehouse's month row to the receiving one's, and
// writes the log. The goods totals g_kc, the movement journal, the daily
// changes and the day figures stay as they are.
//
// One transaction: a refusal writes nothing, a failing statement takes
// everything back and is thrown as DbError.
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "inventory/engine/namespace.h"

namespace inventory {

struct StockTransfer {
    QString docNo;         // "DB" number; the lines are in kzm_dbsp under it
    QString fromWarehouse; // ck_out
    QString toWarehouse;   // ck_in
    QString date;          // "yyyy-MM-dd"
    QString handlerCode;   // u_sn
    QString note;          // trimmed, cut to 64 characters and passed through SanitizeName
    QString notePrefix{};  // stored before the note as it is (the pick and return's warehouse pair)
};

// Posts the transfer; gives the number of lines posted. Refused (nothing
// written) for a bad date, no lines, equal or unknown warehouses, a number
// posted before or held by another copy, and a line whose goods has no stock
// row in the sending warehouse (named in the message).
Outcome<int> PostStockTransfer(const PostingContext& ctx, const StockTransfer& t);

} // namespace inventory
