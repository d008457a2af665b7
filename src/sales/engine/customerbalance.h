#pragma once
// A customer's totals as the partner cards show them (PartnerBalance in
// core/ledger): payable over its sales and returns, paid over them and its
// receipts other than the opening row, unpaid its balance column kh_lwje.
#include "core/ledger.h"

#include <optional>

#include "sales/engine/namespace.h"

namespace sales {

// None when no customer has the code.
std::optional<PartnerBalance> CustomerBalance(const QString& customerCode);
// Gives the customers' totals to the layers below (side "kh" of
// core/enginehooks), at start-up.
void RegisterCustomerBalance();

} // namespace sales
