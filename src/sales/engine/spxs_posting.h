#pragma once
// Posting of a sale, directly from the sales window or on the audit of a sale
// saved to wait for audit.
//
// A sale's lines are written to kzm_lsxssp under its number while it is
// entered; posting turns them into their lasting effects: header (kzm_lsxsd),
// cash/bank journal and the account's balance, customer ledger row with its
// running balance, the customer's balance and the later ledger rows, the
// day's figures, the month's stock summary, the movement journal, the daily
// change rows, the stock per line through the stock book, the goods' sold
// count, the handler's counter and the log.
//
// Each routine runs as one transaction: when any statement fails nothing of
// it stays, the DbError is thrown to the caller, and the document (its lines
// under its number, or the waiting sale) is as it was, ready for another try.
// A sale that cannot be posted as it stands (no lines, an unknown customer,
// warehouse or handler, a number posted before or held by another copy of the
// program) is refused with the message to show, nothing written. Printing is
// the window's business and follows the commit.
#include "core/documentread.h"
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "sales/engine/namespace.h"

namespace sales {

// Settlement modes of sales documents (index of the settlement combo).
enum SaleSettleMode {
    SaleSettleByPaid = 0,      // "按实付款结算": what is paid is the receivable, the rest a discount
    SaleRestReceivable = 1     // "余款记入应收帐": the rest stays owed by the customer
};

// The values of the sales window at the moment the sale is saved. The
// posting goes by the codes; the due is what the lines add up to.
struct Sale {
    QString docNo;         // "XS" number; the lines are in kzm_lsxssp under it
    QString customerCode;  // kzm_khxx.kh_sn of the customer picked from the list
    QString warehouseCode; // kzm_ckxx.ck_sn
    QString handlerCode;   // kzm_user.u_sn
    QString date;          // "yyyy-MM-dd"
    Money paid;
    int settleMode = SaleSettleByPaid;
    QString accountCode;   // kzm_yhzh.yh_sn of the receiving account (its balance
                           // moves; the journal and ledger take its name from the books)
    QString note;
    QString originalNo;    // the customer's paper number
};

struct SalePostingResult {
    int lineCount = 0;     // lines of the sale (the log's count)
    Money due;             // the lines' amounts without the discount goods
    Money receivable;      // ls_yfje as stored: the paid amount by mode 0, the due by mode 1
};

// Writes the header of a sale whose lines add up to `due` (WriteSaleHeader),
// inside the caller's posting, as its settlement mode says: settled by what
// is paid, the receivable is what is paid and the rest of the due its
// discount; otherwise the whole due is receivable. Gives the receivable.
Money WriteSettledSaleHeader(const PostingContext& ctx, const Sale& s, Money due);

// Posts the sale (audited save) with the lines under its number. Ends the
// number's reservation.
Outcome<SalePostingResult> PostSale(const PostingContext& ctx, const Sale& s);

// Unaudited save of the sale: the header into kzm_shdj (sh_flag "xs",
// waiting, the due computed from the lines, the index of the settlement mode
// in sh_th, the account's name in sh_kmmc), the lines copied into kzm_shsp
// with their order numbers and removed from kzm_lsxssp, the handler counted,
// the log; the number's reservation ends. Stock, money and ledgers stay
// untouched. One transaction; refused, nothing written, for no lines, an
// unknown customer, warehouse or handler, or a number saved before or held by
// another copy. Gives the number of lines.
Outcome<int> SavePendingSale(const PostingContext& ctx, const Sale& s);

// The audit of a waiting sale: the values the auditor confirms (the
// settlement mode a SaleSettleMode; the note trimmed and normalised before it
// is stored).
using SaleAudit = AuditValues;

// Posts a waiting sale the way PostSale does, with the pending values: lines
// copied from kzm_shsp (with their order numbers), the pending header marked
// audited with the note, rows written in the name of the operator who saved
// it, the ledger row titled "商品销售单审核", no handler count (the pending
// save counted), the discount goods never stocked. Refused when the number is
// not a waiting sale.
Outcome<SalePostingResult> AuditPendingSale(const PostingContext& ctx, const SaleAudit& a);

} // namespace sales
