#pragma once
// The requests with which the sales window opens windows built apart from it
// (platform/openers.h): the goods picker, the line dialog, the customer card,
// the sales query and the customer return. The
// window that takes a request registers its opener once; until then the
// window's items for it are disabled. The customer's accounts are opened
// with CustomerAccountsRequest (masterdata/partneraccounts.h).
//
//     RegisterOpener<SaleLineRequest>([](QWidget* parent, const SaleLineRequest& r) { … });
#include "core/money.h"
#include "sales/engine/spxs_posting.h"

#include <QString>
#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

// The goods picker: stages goods for the operator and, confirmed, moves them
// onto the sale being entered (lines under `docNo` in kzm_lsxssp) or onto the
// waiting sale `docNo` (CopyStagedLinesToPendingSale, sales/spxs_lines.h).
// The stock shown and tested is that of `warehouseCode` (the waiting sale's
// own warehouse for a waiting sale).
struct SaleGoodsRequest {
    enum class Target { Sale, Pending };
    QString docNo;
    QString warehouseCode;
    QString customerCode;
    Target target = Target::Sale;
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

// The sales document query ("销售信息查询") and the customer return on its
// query tab ("退货信息查询"), searching the customer's trimmed name.
struct SalesQueryRequest {
    QString keyword;
};
struct CustomerReturnQueryRequest {
    QString keyword;
};

} // namespace sales
