#pragma once
// Posting of an outsourcing receipt ("WS"): finished products back from the
// processor of an outsourced order.
//
// An order is received in one or more receipts until its quantity is
// reached. Posting writes, in this order: the receipt (payable = quantity ×
// the order's fee per unit, and the fee paid now); when something is paid,
// the fee out of a cash or bank account with its journal row ("外发加工付款"):
// the chosen account when cash and bank are kept (cs_xjyh), otherwise the
// first account of the list (kzm_yhzh by id); the order's
// received quantity and paid fee up and its state "1" (received); the month
// row of the receiving warehouse (stock and outsourced quantity up by the
// quantity, stock value and outsourced cost up by the fee paid); the product
// into the warehouse (a new stock row at the product's g_jj, an existing row
// keeps its cost), g_jgpl + 1; the journal row ("ws", "外发入库"); the log.
//
// The number is the one the window reserved (the posting ends its
// reservation) or, given none, the next "WS" number of the receipt's date
// taken inside the posting's transaction. Checks, in this
// order: an order chosen and there, a warehouse, a handler, a quantity
// above 0, the order's received quantity plus this one not above its
// quantity (read under the books' lock), then the warehouse and handler
// there, and the paying account there when something is paid. Receipts are
// never deleted: an order with one cannot be (wfcx_posting), so the fee stays
// charged.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

struct OutsourcingReceipt {
    QString orderNo;       // the "WF" order received
    QString warehouseCode; // receiving warehouse
    QString handlerCode;
    QString date;          // "yyyy-MM-dd"
    Money qty;             // received now
    Money paid;            // fee paid now
    QString accountCode;   // kzm_yhzh.yh_sn the fee is paid from
    QString note;          // trimmed and normalised before it is stored
    QString docNo{};       // the number the window reserved; empty: the next of the date
};

// Posts the receipt; gives its number.
Outcome<QString> PostOutsourcingReceipt(const PostingContext& ctx, const OutsourcingReceipt& receipt);

} // namespace production
