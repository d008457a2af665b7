#pragma once
// Opening stock: the quantity and cost price a goods item starts with in a
// warehouse, entered before (or beside) the firm's first documents.
//
// An entry makes the warehouse's stock row, adds the quantity to the goods
// total and, valued at the cost, to the month row of the warehouse (as a
// purchase), sets the goods' purchase prices to the cost and averages it into
// the goods' average cost, and writes one movement-journal row of kind "cj"
// for the partner "期初建账" without a document number. A change rewrites all
// of it by the difference; a delete takes the stock row, the quantity and the
// journal row back and logs. Each runs as one transaction.
#include "core/money.h"
#include "core/outcome.h"
#include "core/posting.h"

#include <QString>

#include "inventory/engine/namespace.h"

namespace inventory {

struct OpeningStock {
    QString goods;
    QString warehouse;
    Money qty;
    Money cost;
    QString date; // today "yyyy-MM-dd": the journal row's date, its month the month row touched
};

// SQL condition that the goods `goodsColumn` had business in the warehouse
// `warehouseColumn` (both column expressions of the caller's statement): a
// numbered journal row, a posted transfer (either side), loss or overflow
// line, a split or bundle head or line, or a posted stocktake line there.
QString StockBusinessCondition(const QString& goodsColumn, const QString& warehouseColumn);
bool HasStockBusiness(const QString& goods, const QString& warehouse);

// Refused, nothing written: a negative quantity or cost, a goods item or
// warehouse that is not there, a stock row the warehouse already holds.
Outcome<> AddOpeningStock(const PostingContext& ctx, const OpeningStock& e);
// The entry's quantity and cost become e.qty and e.cost; the old values are
// the stock row's. Refused for business in the warehouse
// ("该商品发生过业务，不能修改建账信息！"), a negative quantity or cost, no
// stock row.
Outcome<> ChangeOpeningStock(const OpeningStock& e);
// Deletes the stock row and the opening journal row of the goods in the
// warehouse, takes the quantity out of the goods total and, valued at the
// row's cost, out of the month row; logs. Other journal rows stay. Refused
// when there is no stock row.
Outcome<> DeleteOpeningStock(const PostingContext& ctx, const QString& goods, const QString& warehouse, const QString& date);

} // namespace inventory
