#pragma once
// The inventory windows other windows open through their requests
// (platform/openers.h): splits and bundles, the purchase and return
// reference lists and their quantity entry. Registered once at start-up, by
// the shell.
#include "inventory/engine/namespace.h"

namespace inventory {

void RegisterInventoryOpeners();

} // namespace inventory
