#pragma once
// Deleting posted processing orders ("JG") and production documents ("SC"
// production in, "ST" production return) from the production query.
//
// A processing order is deleted while none of its product lines has scrap.
// The reversal goes into the month the order is deleted in (the context's
// day), not the order's own: the receiving warehouse's month row loses the
// products' quantity and cost (stock and processed figures), the products
// leave the receiving warehouse (g_jgpl − 1 per product line), the materials
// come back into the warehouses they were taken from (g_plpl − 1 per
// material line) and their month rows take the quantity and cost back. The
// warehouse and goods cost prices stay as they are; a stock row the
// warehouse no longer has is made with the reversed quantity at the line's
// cost, so the goods total stays the sum of the warehouse rows. The journal
// rows, the product and material lines and the header go.
//
// A production document is reversed into the month of its own date: stock
// and processed quantity and cost of the month row, the stock row and the
// goods total, each line signed by its kind (a return comes back in); the
// cost prices and g_jgpl stay. The header, the lines and the journal rows go,
// and the deletion is logged.
//
// Each deletion is one transaction under the books' write lock: a refusal or
// a failing statement leaves nothing written.
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "production/engine/namespace.h"

namespace production {

// Deletes the posted processing order; gives the number of its product
// lines. Refused for a number that is no posted order, and while a product
// line has scrap ("该单据已经出现报废信息，不能删除！").
Outcome<int> DeleteProcessingOrder(const PostingContext& ctx, const QString& docNo);
// A product line of the order has scrap: the order can no longer be deleted.
bool ProcessingOrderHasScrap(const QString& docNo);
// Deletes the posted production in or production return; gives the number
// of its lines. Refused for a number that is no posted production document.
Outcome<int> DeleteProductionDocument(const PostingContext& ctx, const QString& docNo);

} // namespace production
