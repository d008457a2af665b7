#pragma once
// Posting of a material adjustment ("WT"): more material sent to a processor
// after its outsourced orders (a positive quantity) or material it sends back
// (a negative one).
//
// The window stages lines under its key against the material lines of the
// processor's orders (wfjg_rules). Posting writes, in this order: the header; the staged
// lines as the adjustment's lines, each keeping its order's number in
// gl_djh2 and taking the header's warehouse; the month row of the warehouse
// (stock quantity and value down by the lines' totals); per line the stock
// row (a missing one made with the negated quantity at the line's cost) and
// goods total down by the quantity, g_jgpl + 1 and the material's g_jj
// becoming the line's unit cost; the journal rows ("pl", "配料调整", the
// order's number in t_ph); the log. No stock check: an adjustment may take a
// warehouse below zero. The orders themselves do not change.
//
// The number is the one the window reserved (the posting ends its
// reservation) or, given none, the next "WT" number of the adjustment's date
// taken inside the posting's transaction. Checks, in this
// order: lines staged, a processor, a warehouse, a handler, no line of
// quantity 0, then processor, warehouse and handler there.
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

struct MaterialAdjustment {
    QString processor;     // ghs_sn
    QString warehouseCode; // where the materials leave from or come back to
    QString handlerCode;
    QString date;          // "yyyy-MM-dd"
    QString note;          // trimmed and normalised before it is stored
    QString docNo{};       // the number the window reserved; empty: the next of the date
    QString key{};         // the key its lines are staged under (the window's number)
};

// Posts the adjustment from the lines staged under its key; gives its number.
Outcome<QString> PostMaterialAdjustment(const PostingContext& ctx, const MaterialAdjustment& adjustment);

} // namespace production
