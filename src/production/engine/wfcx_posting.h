#pragma once
// Deleting an outsourced processing order ("WF") from the outsourcing query.
//
// An order is deleted while nothing of it has been received. The order's
// materials come back in the order's own month: per material line the stock
// row of its warehouse and the goods total up by its quantity, g_plpl − 1,
// and the month row of that warehouse up by its quantity and cost. Each
// adjustment line naming the order is taken back in its own adjustment's
// month the same way with its signed quantity (material sent back leaves
// again), g_jgpl − 1. A stock row the warehouse no longer has is made with
// the quantity put back at the line's cost, so the goods total stays the sum
// of the warehouse rows; cost prices and g_jj stay. Then the header, the
// material lines, the adjustment lines naming the order and the journal rows
// of both go; adjustment headers stay, also when no line is left under them.
//
// One transaction under the books' write lock: a refusal or a failing
// statement leaves nothing written.
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

// Deletes the order; gives the number of its material lines plus the
// adjustment lines taken back. Refused for a number that is no order
// ("单据%1不存在，不能删除！") and for an order received in any part
// ("该单据已经收货，不能删除！").
Outcome<int> DeleteOutsourcedOrder(const PostingContext& ctx, const QString& docNo);

} // namespace production
