#pragma once
// Product scrap on a posted processing order.
//
// A product line keeps in jg_bfsl the total scrapped of what it produced;
// entering a new total replaces it and moves the difference d (previous
// total − new total: negative when more is scrapped) at the product's
// current g_jj: the product's stock row in the order's receiving warehouse
// and the goods total by d (a row the warehouse no longer has is made at
// g_jj), and the receiving warehouse's month row of the context's day (not
// the order's month) by d in stock and processed quantity and d × g_jj in
// stock value and processed cost. The materials stay consumed; cost prices
// and counters stay.
//
// One transaction under the books' write lock: a refusal or a failing
// statement leaves nothing written.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include "production/engine/namespace.h"

namespace production {

// Sets the line's scrapped total; gives the difference d moved. Refused: a
// total not above 0 ("报废数量必须大于0！"), one above the produced quantity
// ("报废数量不能大于加工数量！"), a line of no posted order.
Outcome<Money> SetProductScrap(const PostingContext& ctx, qint64 productLineId, Money scrapped);

} // namespace production
