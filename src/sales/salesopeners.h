#pragma once
// The sales windows other windows open through their requests
// (platform/openers.h): the goods picker and line dialog of a sale, the
// customer card and the line dialog's document search, the sales query and
// the customer return, the accounts with customers. Registered once at
// start-up, by the shell.
#include "sales/engine/namespace.h"

namespace sales {

void RegisterSalesOpeners();

} // namespace sales
