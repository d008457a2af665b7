#pragma once
// The sales windows that windows of other subsystems open through their
// requests (platform/openers.h): the accounts with customers. Registered once
// at start-up, by the shell. The sales windows open one another by direct
// calls.
#include "sales/engine/namespace.h"

namespace sales {

void RegisterSalesOpeners();

} // namespace sales
