#include "shell/subsystems.h"

#include "inventory/engine/documentkinds.h"
#include "inventory/inventoryopeners.h"
#include "purchasing/engine/documentkinds.h"
#include "sales/engine/documentkinds.h"
#include "sales/salesopeners.h"

void RegisterSubsystems()
{
    purchasing::RegisterDocumentKinds();
    inventory::RegisterDocumentKinds();
    sales::RegisterDocumentKinds();

    inventory::RegisterInventoryOpeners();
    sales::RegisterSalesOpeners();
}
