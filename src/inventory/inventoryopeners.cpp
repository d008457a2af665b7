/*
 * Gathers the opener registrations for splits, bundles and reference lists behind one call.
 */
#include "inventory/inventoryopeners.h"

#include "inventory/cfkb.h"
#include "inventory/kccx_jth.h"

#include "inventory/engine/namespace.h"

namespace inventory {

void RegisterInventoryOpeners()
{
    RegisterSplitBundleOpener();
    RegisterReferenceOpeners();
}

} // namespace inventory
