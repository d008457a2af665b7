#pragma once
// Posting of a purchase receipt and its pending (unaudited) form.
//
// A receipt's lines are written to kzm_jhsp under its number while it is
// entered; posting turns them into their lasting effects, in this order:
// header, cash/bank journal and account balance, supplier ledger row with its
// running balance, supplier balance and the later ledger rows, the day's
// figures, the month's stock summary, the movement journal, the daily change
// rows, then per line the warehouse stock and the goods totals with their
// moving weighted average cost, the handler's counter and the log.
//
// Every routine here runs as one transaction: when any statement fails
// nothing of it stays, the DbError is thrown to the caller, and the document
// (its lines in kzm_jhsp or the pending rows) is as it was, ready for another
// try. A document that cannot be posted as it stands (no lines, a supplier or
// warehouse that no longer exists, a number saved before or held by another
// copy of the program) is refused with the message to show, nothing written.
// Printing is the window's business and happens after the commit.
#include "core/document.h"
#include "core/documentread.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"
#include "purchasing/engine/documentkinds.h"

#include <QString>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// Settlement modes of purchase documents (index of the settlement combo).
enum PurchaseSettleMode {
    SettleByPaid = 0,     // "按实付款结算": what is paid is the payable, the rest a discount
    SettleRestPayable = 1 // "余款记入应付帐": the rest stays owed to the supplier
};

// The values of a receipt at the moment it is saved. The posting goes by the
// codes: the supplier's, warehouse's, handler's and account's names it writes
// are read from the books inside its transaction, and the payable is what the
// lines add up to.
struct PurchaseReceipt {
    QString docNo;         // "CJ" number; the lines are in kzm_jhsp under it
    QString supplierCode;  // kzm_ghsxx.ghs_sn of the picked supplier
    QString warehouseCode; // kzm_ckxx.ck_sn
    QString handlerCode;   // kzm_user.u_sn
    QString date;          // "yyyy-MM-dd"
    Money paid;
    int settleMode = SettleByPaid;
    QString accountCode;   // kzm_yhzh.yh_sn of the paying account (its balance moves)
    QString note;
    QString originalNo;    // the supplier's paper number
    // Postings whose save asks how a difference is settled balance it with a
    // line of the discount goods first; the purchase receipt never asks.
    bool balanceDifference = false;
};

// What the printed receipt shows: its values, the names as the window shows
// them and the payable (line amounts without the discount goods).
struct ReceiptPrintout {
    PurchaseReceipt values;
    DocumentNames names;
    Money payable;
};

struct PostingResult {
    int lineCount = 0; // goods lines that moved stock
    Money payable;     // what the lines add up to: the header's payable before any discount
};

// Posts the receipt (audited save) with the lines under its number; the
// payable is their sum. Ends the number's reservation.
Outcome<PostingResult> PostPurchaseReceipt(const PostingContext& ctx, const PurchaseReceipt& r);

// Unaudited save: the header into kzm_shdj (sh_flag "cj", waiting), the lines
// copied into kzm_shsp and removed from kzm_jhsp, the handler counted, the log.
// Stock, money and ledgers stay untouched. Gives the number of lines.
Outcome<int> SavePendingPurchaseReceipt(const PostingContext& ctx, const PurchaseReceipt& r);

// The audit of a waiting receipt: the values the auditor confirms (the
// settlement mode a PurchaseSettleMode; the note trimmed, cut to 64
// characters and normalised before it is stored).
using PendingAudit = AuditValues;

// Posts a waiting receipt the way PostPurchaseReceipt does, with the pending
// values: lines copied from kzm_shsp into kzm_jhsp, the pending header marked
// audited, the ledger row titled "采购进货单审核", written by the operator who
// saved it, no handler count (the pending save counted), no print. Refused
// when the number is not a waiting purchase receipt.
Outcome<PostingResult> AuditPendingPurchaseReceipt(const PostingContext& ctx, const PendingAudit& a);

} // namespace purchasing
