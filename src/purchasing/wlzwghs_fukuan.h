#pragma once
// The supplier payment "付款单(供货商)" F_WlzwGhs_FuKuan with its mode dialog
// F_WlzwGhs_FK1 ("选择付款方式") and its shortfall dialogs
// F_Wlzwghs_Fukuan_Chae2 (for one purchase receipt) and F_WlzwGhs_Fukuan_Chae
// (spread over the open receipts), the windows of
// masterdata/settlementwindow.h over the suppliers' words; started from the
// accounts with suppliers through RunSupplierPayment.
#include "masterdata/settlementwindow.h"

#include <optional>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// The payment's kept windows.
extern masterdata::SettlementWindows SupplierPaymentWindows;

// A payment to the supplier of the accounts window's current document: for
// that document when it is a purchase receipt with something outstanding
// (the mode dialog asks), otherwise spread over the open receipts, its
// journal row naming the document's warehouse. What was posted, nothing when
// the operator left.
std::optional<SettlementPosted> RunSupplierPayment(const QString& supplierCode, const QString& documentNo,
                                                   const QString& warehouseCode = {});

} // namespace purchasing
