#pragma once
// The requests with which the customer return window opens the windows built
// apart from it (platform/openers.h): the return goods picker, the return line
// dialog and the sales document query choosing a sale to return. Until a
// window registers for its request, the command does nothing.
#include "core/money.h"

#include <QString>
#include <functional>

// The goods picker: stages goods for the operator and moves them under the
// return's number.
struct CustomerReturnGoodsRequest {
    QString docNo;
    QString warehouseCode;
    QString customerCode;
};

// The line dialog on the line `lineId` of the return.
struct CustomerReturnLineRequest {
    QString docNo;
    qint64 lineId = 0;
    QString goodsCode;
    QString warehouseCode;
    QString customerCode;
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
