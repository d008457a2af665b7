#pragma once
// The customer receipt "收款单(客户)" F_WlzwKh_SK with its mode dialog
// F_Wlzwkh_Skfs ("选择收款方式") and its shortfall dialogs F_WlzwKh_Sk_Chae
// (for one sale) and F_Wlzwkh_Sk_Chae2 (spread over the open sales), the
// windows of masterdata/settlementwindow.h over the customers' words; started
// from the accounts with customers through RunCustomerReceipt.
#include "masterdata/settlementwindow.h"

#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

// The receipt's kept windows.
extern masterdata::SettlementWindows CustomerReceiptWindows;

// A receipt from the customer: for the document when it is a sale with
// something outstanding (the mode dialog asks), otherwise spread over the
// open sales. What was posted, nothing when the operator left.
std::optional<SettlementPosted> RunCustomerReceipt(const QString& customerCode, const QString& documentNo);

} // namespace sales
