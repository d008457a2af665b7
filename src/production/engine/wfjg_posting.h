#pragma once
// Posting of an outsourced processing order ("WF").
//
// One product is made by an outside processor (a supplier); the materials
// its formula calls for, staged under the window's key (wfjg_rules), leave
// stock at once. Posting writes, in this order: the header (nothing received or paid
// yet, wf_flag "0"); the staged lines as the order's material lines; the
// journal rows of the materials ("pl", "外发配料消耗"); per warehouse the
// month row (stock quantity and value down by its materials); per warehouse
// and material the stock row and goods total down, g_plpl up by the number
// of lines (cost prices stay); the log. The product's stock does not change
// until it is received (wfsh_posting). No payable, ledger or cash row.
//
// The number is the one the window reserved (the posting ends its
// reservation) or, given none, the next "WF" number of the order's date taken
// inside the posting's transaction, so two workstations never share one. The save checks,
// in this order: material lines staged, a department, a handler, a quantity
// above 0, a processor, every line's needed quantity above 0, then the
// department, product, processor and handler there, and each line against
// the stock of its material and warehouse (lines compared one by one).
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

struct OutsourcedOrder {
    QString product;     // g_sn to be made
    QString processor;   // ghs_sn
    QString deptCode;    // de_sn, the department sending the work out
    QString handlerCode; // u_sn
    QString date;        // "yyyy-MM-dd", the order date
    QString completion;  // "yyyy-MM-dd", the expected completion date
    Money qty;           // wf_sl
    Money fee;           // wf_dj, per unit
    QString note;        // trimmed and normalised before it is stored
    QString docNo{};     // the number the window reserved; empty: the next of the date
    QString key{};       // the key its material lines are staged under (the window's number)
};

// Posts the order from the lines staged under its key; gives its number.
Outcome<QString> PostOutsourcedOrder(const PostingContext& ctx, const OutsourcedOrder& order);

} // namespace production
