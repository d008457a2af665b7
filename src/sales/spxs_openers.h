#pragma once
// What the sales window opens of windows that are built apart from it: the
// goods picker, the line dialog, the customer card, the customer's accounts,
// the sales query, the customer return, the printing of a sale and the tab
// of the sales waiting for audit. Each is one opener here; the window offers
// an item (button, menu entry, key) only while its opener is set, so a
// window that lands switches its items on by setting its opener once:
//
//     SpxsOpeners().customerAccounts = [](const QString& name, QWidget* parent) { … };
//
// The window reads the openers when it is shown.
#include "core/money.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TF_Spxs;
struct Sale;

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

// A quoted price the customer card gives back.
struct SaleQuote {
    QString goodsCode;
    Money price;
};

struct SalesWindowOpeners {
    // True when lines were added under the number.
    std::function<bool(const SaleGoodsRequest&, QWidget*)> pickGoods;
    // True when the line was changed or added.
    std::function<bool(const SaleLineRequest&, QWidget*)> editLine;
    // The customer card ("客户详细信息"): a quoted price taken, or nothing.
    std::function<std::optional<SaleQuote>(const QString& customerCode, QWidget*)> customerCard;
    // Windows opened for the customer, given its trimmed name: its accounts
    // ("客户往来帐务"), its sales ("销售信息查询") and its returns ("退货信息查询").
    std::function<void(const QString& customerName, QWidget*)> customerAccounts;
    std::function<void(const QString& customerName, QWidget*)> salesQuery;
    std::function<void(const QString& customerName, QWidget*)> returnQuery;
    // Prints the sale (`copies` times) or previews it (copies 0). `pending`: its
    // lines wait for audit (kzm_shsp) rather than being under the number in
    // kzm_lsxssp.
    std::function<void(const Sale& sale, bool pending, int copies, QWidget*)> printSale;
    // The second tab "待审核销售单", made once with the window, and its search,
    // run after each preparation of a sale.
    std::function<QWidget*(TF_Spxs*)> pendingTab;
    std::function<void(TF_Spxs*)> pendingSearch;
};

SalesWindowOpeners& SpxsOpeners();
