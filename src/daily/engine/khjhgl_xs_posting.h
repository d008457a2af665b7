#pragma once
// Lent goods turned into a sale ("借货转销售"): one lent line, always for its
// whole outstanding quantity, closed with a return row and posted as a sale
// of one line under the "XS" number the window holds.
//
// The sale is posted as every sale is — header with the lending number in
// gl_djh2, line, cash row and account, customer ledger row with its running
// balance and the customer's balance, day and month figures with the cost at
// the goods' average g_pjjj, journal row, daily change, the goods' sold count
// and the log — except that the stock quantity does not move again: the
// goods left stock when they were lent; only the warehouse's sold quantity
// grows. The return row "HH" carries the sale price in jh_dj, the sale's
// number in t_ph and the lent line's id in t_scrq, so that deleting the sale
// from the customer accounts reopens the line.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "daily/engine/namespace.h"

namespace daily {

struct LentConversion {
    qint64 lentId = 0;
    QString docNo;       // the "XS" number reserved by the window
    QString handlerCode;
    QString date;        // "yyyy-MM-dd": of the sale and of the return row
    Money price;         // sale price per unit
    Money paid;          // received
    int settleMode = 0;  // sales::SaleSettleMode
    QString accountCode; // the receiving account (kzm_yhzh.yh_sn)
    QString note;
};

struct LentConversionResult {
    QString returnNo; // "HH"
    Money qty;        // the quantity sold
    Money due;        // quantity × price
    Money receivable; // ls_yfje as stored
};

// Posts the conversion, one transaction under the books' lock. Refused,
// nothing written: the lent line's refusals of CheckLentLine; a line with
// nothing outstanding "该借货商品已经全部还货！"; a negative price
// "销售单价不能为负数！" or received amount "实收金额不能为负数！"; with
// "按实付款结算" a received amount above the amount due
// "实收金额不能大于应收金额！"; then the sale's shared checks. With
// "余款记入应收帐" the customer owes due − paid (an overpayment lowers the
// balance), with "按实付款结算" the received amount is the receivable and the
// rest written off.
Outcome<LentConversionResult> PostLentConversion(const PostingContext& ctx, const LentConversion& c);

} // namespace daily
