#pragma once
// A supplier's totals as the partner cards show them (PartnerBalance in
// core/ledger): payable over its receipts and returns, paid over them and its
// payments other than the opening row, unpaid its balance column ghs_lwje.
#include "core/ledger.h"

#include <optional>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// None when no supplier has the code.
std::optional<PartnerBalance> SupplierBalance(const QString& supplierCode);
// Gives the suppliers' totals to the layers below (side "ghs" of
// core/enginehooks), at start-up.
void RegisterSupplierBalance();

} // namespace purchasing
