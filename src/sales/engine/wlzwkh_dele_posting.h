#pragma once
// Deletion of a posted customer document: a sale ("XS") or a customer return
// ("XT") taken back in every table its posting wrote — the stock of its
// warehouse with the sold quantity, the goods totals and use counts, the day
// and month figures at the quantity and cost its journal rows recorded, the
// cash rows and the account they moved, the ledger rows with the customer's
// running balances and balance, the customer's and handler's counts, the
// journal rows, lines and header, and for a sale paid at the counter its
// counter bill with its lines, for a return made at the till its counter
// return with its lines; a receipt made for the sale alone goes with it
// whole, and what a receipt spread over several sales credited to it returns
// to that receipt's prepayment (its write-off given back) — then logged with
// the operator's reason. A counter bill that returns at the till refer to is
// kept until they are deleted.
//
// Kept on purpose: the stock batches (kzm_tkc) move as the stock book says
// for a deleted sale or return, and the daily goods changes record the
// deletion as negative changes dated today. A transfer sale goes through its
// own deletion, which also takes back the receipts it generated.
//
// One transaction: a failure leaves every table as it was.
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "sales/engine/namespace.h"

namespace sales {

// Refused, nothing changed: a blank reason "删除原因不能为空！"; a number that
// is neither a posted sale nor a posted customer return; a counter bill that
// a return at the till refers to.
Outcome<> DeleteCustomerDocument(const PostingContext& ctx, const QString& docNo, const QString& reason);

} // namespace sales
