#pragma once
// The requests that open the accounts window of a customer or of a supplier
// (windows of subsystems above the purchase and sales windows, which open
// them through platform/openers.h). Each side's window registers its own
// request, so a command is enabled exactly when its side's window exists.
#include <QString>
#include <functional>

#include "masterdata/engine/namespace.h"

namespace masterdata {

// The window opens on the partner's documents, or on what was received from
// or paid to the partner.
enum class AccountsTab { Documents, Payments };

// The accounts with a customer ("往来账务(客户)").
struct CustomerAccountsRequest {
    using Tab = AccountsTab;
    QString keyword; // the customer's name as typed in the opener, trimmed
    Tab tab = Tab::Documents;
    // Set by the customer return window that opens the accounts: a whole
    // return started there is handed to it by the sale's number; it answers
    // whether it took the sale.
    std::function<bool(const QString& saleNo)> takeWholeReturn = {};
    bool fromReturnWindow() const { return bool(takeWholeReturn); }
};

// The accounts with a supplier.
struct SupplierAccountsRequest {
    using Tab = AccountsTab;
    QString keyword; // the supplier's name as typed in the opener, trimmed
    Tab tab = Tab::Documents;
    // Set by the purchase return window that opens the accounts: a whole
    // return started there is handed to it by the receipt's number; it
    // answers whether it took the receipt.
    std::function<bool(const QString& receiptNo)> takeWholeReturn = {};
    bool fromReturnWindow() const { return bool(takeWholeReturn); }
};

} // namespace masterdata
