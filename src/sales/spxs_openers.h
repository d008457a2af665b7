#pragma once
// The requests with which the sales windows open one another: the goods
// picker, the line dialog, the customer card, the sales query and the
// customer return. Each is the parameter of the call that opens its window
// (OpenSaleGoods, OpenSaleLine: sales/spxs_add.h; OpenSaleCustomerCard:
// sales/spxs_kh.h; ShowSalesQuery: sales/xsdjcx.h; ShowCustomerReturnQuery:
// sales/xsth.h). The customer's accounts, a window of another subsystem, are
// opened with CustomerAccountsRequest (masterdata/partneraccounts.h).
//
//     OpenSaleLine(SaleLineRequest{docNo, lineId, goods, warehouse, customer}, this);
#include "core/money.h"
#include "sales/engine/spxs_posting.h"

#include <QString>
#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

// The goods picker: stages goods under `key` (the sales window's own number)
// and, confirmed, moves them onto the sale being entered (lines under `docNo`
// in kzm_lsxssp) or onto the waiting sale `docNo`
// (CopyStagedLinesToPendingSale, sales/spxs_lines.h).
// The stock shown and tested is that of `warehouseCode` (the waiting sale's
// own warehouse for a waiting sale).
struct SaleGoodsRequest {
    enum class Target { Sale, Pending };
    QString docNo;
    QString warehouseCode;
    QString customerCode;
    Target target = Target::Sale;
    QString key;
};

// The line dialog: changes the line with `lineId` of the sale, or (lineId 0)
// adds a line of the goods, at `price` when given. With `pending` the line is
// a line of the waiting sale `docNo` (kzm_shsp), changed through
// ChangePendingSaleLine (sales/spxs_lines.h), and `warehouseCode` is that
// sale's warehouse.
struct SaleLineRequest {
    QString docNo;
    qint64 lineId = 0;
    QString goodsCode;
    QString warehouseCode;
    QString customerCode;
    std::optional<Money> price;
    bool pending = false;
};

// The customer card ("客户详细信息") of the sale's customer; a quoted price
// taken there adds a line to the sale through the line dialog.
struct SaleCustomerCardRequest {
    QString customerCode;
    QString docNo;
    QString warehouseCode;
};

// The customer return on its query tab ("退货信息查询"), searching the
// customer's trimmed name.
struct CustomerReturnQueryRequest {
    QString keyword;
};

} // namespace sales
