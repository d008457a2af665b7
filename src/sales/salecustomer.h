#pragma once
// The customer items the sales windows share in their "详细信息" menus: the
// customer's accounts, the sales query and the customer return's query, each
// searching the customer's name as typed (trimmed). The accounts, a window of
// another subsystem, open through platform/openers.h and wait, disabled, until
// that window is there. After the window opened has closed the customer list
// is read again.
#include <QString>
#include <functional>

#include "sales/engine/namespace.h"

class QMenu;

namespace sales {

struct CustomerQueryCaptions {
    QString accounts; // "客户往来帐务(&…)"
    QString sales;    // "销售信息查询(&…)"
    QString returns;  // "退货信息查询(&…)"
};
// `reload` reads the window's customer list again.
void AddCustomerQueryActions(QMenu* m, const CustomerQueryCaptions& captions, std::function<QString()> customerName,
                             std::function<void()> reload);

} // namespace sales
