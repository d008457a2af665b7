#pragma once
// The return goods picker's request, and the request with which the customer
// return window opens the sales document query (ShowSalesQuery,
// sales/xsdjcx.h) to choose a sale to return.
#include "core/money.h"

#include <QString>
#include <functional>

#include "sales/engine/namespace.h"

namespace sales {

// The goods picker: stages goods for the operator and moves them under the
// return's number.
struct CustomerReturnGoodsRequest {
    QString docNo;
    QString warehouseCode;
    QString customerCode;
    QString key; // the return window's number, the goods staged under it
};

// What the sales query hands over for a return: a whole sale (lineId 0) or
// one line of it.
struct ReturnFromSale {
    QString saleNo;
    qint64 lineId = 0;
};

// The sales document query opened from the return window: a return chosen
// there goes to `take`, which answers whether the return window took it (the
// query then closes).
struct SaleForReturnRequest {
    QString keyword;
    std::function<bool(const ReturnFromSale&)> take;
};

} // namespace sales
