#pragma once
// Deletion of a posted supplier document: a purchase receipt ("CJ") or a
// purchase return ("CT") taken back in every table its posting wrote — the
// stock of its warehouse and the goods totals with their purchase counts, the
// day and month figures as its journal rows recorded them, the cash row and
// the account it moved, the ledger rows with the supplier's running balances
// and balance, the handler's count, the journal rows, lines and header — then
// logged with the operator's reason.
//
// Kept on purpose: the average costs of the goods and of the warehouse rows,
// the last purchase price and supplier recorded on the goods and the
// supplier's count of documents (ghs_pl) stay as they are; the daily goods
// changes record the deletion as negative changes dated today; a return made
// from a deleted receipt stays, and the receipt of a deleted whole return
// stays marked returned; stock may go below zero.
//
// One transaction: a failure leaves every table as it was.
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// Refused, nothing changed: a blank reason "删除原因不能为空！"; a number that
// is neither a posted receipt nor a posted purchase return; a receipt that a
// transfer sale made, which goes with the deletion of that sale.
Outcome<> DeleteSupplierDocument(const PostingContext& ctx, const QString& docNo, const QString& reason);

} // namespace purchasing
