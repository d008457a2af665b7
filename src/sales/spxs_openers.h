#pragma once
// The requests with which the sales window opens windows built apart from it
// (platform/openers.h): the goods picker, the line dialog, the customer card,
// the sales query, the customer return and the printing of a sale. The
// window that takes a request registers its opener once; until then the
// window's items for it are disabled. The customer's accounts are opened
// with PartnerAccountsRequest (side Customer).
//
//     RegisterOpener<SaleLineRequest>([](QWidget* parent, const SaleLineRequest& r) { … });
#include "core/money.h"
#include "sales/spxs_posting.h"

#include <QString>
#include <optional>

// The goods picker "xs": stages goods for the operator and moves them under
// the sale's number.
struct SaleGoodsRequest {
    QString docNo;
    QString warehouseCode;
    QString customerCode;
};

// The line dialog: changes the line with `lineId` of the sale, or (lineId 0)
// adds a line of the goods, at `price` when given.
struct SaleLineRequest {
    QString docNo;
    qint64 lineId = 0;
    QString goodsCode;
    QString warehouseCode;
    QString customerCode;
    std::optional<Money> price;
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

// Prints a sale `copies` times, or previews it (copies 0). `pending`: its
// lines wait for audit (kzm_shsp) rather than being under the number in
// kzm_lsxssp.
struct SalePrintRequest {
    Sale sale;
    bool pending = false;
    int copies = 1;
};
