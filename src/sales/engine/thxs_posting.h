#pragma once
// Posting and deletion of a transfer sale: goods bought from suppliers and
// handed on to one customer at once.
//
// The sale's lines are written to kzm_lsxssp under its "XS" number while it is
// entered; each carries its supplier (ghs_sn) and transfer price (ls_dhdj).
// Posting writes, in one transaction:
//
//   one purchase receipt per supplier of the lines (kzm_jhd/kzm_jhsp, marked
//   j_dhbz 1 and j_dhdid = the sale), numbered with the next "CJ" numbers
//   supplier by supplier in code order, valued at the transfer prices and
//   fully paid: its cash row "采购进货" paid out of the chosen account, the
//   supplier's count, its journal rows "cj", the daily purchase changes and
//   the day's and month's purchase figures;
//
//   the sale (header marked ls_dhbz 1), with the difference between receivable
//   and received settled as the operator chose: the discount line, the cash
//   row "商品销售" into the account, one customer ledger row "XS" whose
//   receivable less paid is the change of the customer's balance (so the
//   running balance always agrees with the ledger), the "预存款支付" receipt
//   when the difference comes from the customer's prepayment, the day's and
//   month's sales figures, the journal rows "xs", the daily sales changes and
//   the goods' and handler's counts, and the log.
//
// Neither side moves stock: the goods pass through. A transfer sale that
// cannot be posted as it stands (no lines, an unknown customer, warehouse,
// handler or supplier of a line, a number posted before or held elsewhere) is
// refused with the message to show, nothing written. A failing statement
// takes everything back and the DbError is thrown.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "sales/engine/namespace.h"

namespace sales {

// How the difference D = receivable − received is settled.
enum class TransferDifference {
    None,       // no difference, or the dialog was cancelled: header as entered, the difference owed
    Discount,   // "yh": D > 0 a discount line; D < 0 the customer's deposit
    Debt,       // "qk": D > 0 the customer owes it (due date); D < 0 the firm's gain
    Prepayment, // "yfk": paid from the customer's prepayment
};
// "yh", "qk", "yfk"; anything else is None.
TransferDifference TransferDifferenceFromCode(const QString& code);

// The values of the transfer sale window at the moment the sale is saved.
struct TransferSale {
    QString docNo;          // "XS" number; the lines are in kzm_lsxssp under it
    QString customerCode;   // the journal and ledger take the names from the books
    QString warehouseCode;
    QString handlerCode;
    QString date;           // "yyyy-MM-dd"
    Money paid;             // received
    TransferDifference choice = TransferDifference::None;
    QString debtDate;       // due date of a debt ("yyyy-MM-dd")
    QString accountCode;    // kzm_yhzh.yh_sn: paid into, transfer cost paid out of; empty: none
    QString note;
    QString originalNo;
};

struct TransferSalePostingResult {
    Money receivable;              // the lines' amounts without the discount goods
    Money transferCost;            // Σ quantity × transfer price
    QStringList receipts;          // the generated "CJ" numbers, supplier by supplier
    int lineCount = 0;             // lines of the sale, the discount line counted
};

Outcome<TransferSalePostingResult> PostTransferSale(const PostingContext& ctx, const TransferSale& s);

// Deletes the posted transfer sale with the number together with the receipts
// generated for it, taking back what the posting wrote as the stored rows
// show it: the receipts' lines, headers, cash and journal rows with the
// purchase figures (negative daily purchase changes), the sale's lines,
// header, cash and journal rows with the sales figures (negative daily sales
// changes), both account moves, the ledger row with the customer's balance
// recomputed and the prepayment receipt, the counters the posting moved
// (handler, customer, suppliers, goods). The log records the deletion with
// its reason when one is given. Refused when the number is no posted transfer
// sale.
Outcome<> DeleteTransferSale(const PostingContext& ctx, const QString& docNo, const QString& reason = QString());

} // namespace sales
