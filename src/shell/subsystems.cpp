/*
 * Calls the registration functions of the subsystems in one pass: first the document kinds, then
 * the balances, then the window openers.
 */
#include "shell/subsystems.h"

#include "daily/engine/documentkinds.h"
#include "finance/engine/documentkinds.h"
#include "inventory/engine/documentkinds.h"
#include "pos/engine/documentkinds.h"
#include "production/engine/cpjg_rules.h"
#include "production/engine/documentkinds.h"
#include "purchasing/engine/documentkinds.h"
#include "purchasing/engine/supplierbalance.h"
#include "purchasing/wlzwghs.h"
#include "sales/engine/customerbalance.h"
#include "sales/engine/documentkinds.h"
#include "sales/salesopeners.h"

void RegisterSubsystems()
{
    // Each namespace has a function of this name, so the qualifier selects the subsystem. A
    // subsystem with document kinds of its own needs a line here.
    purchasing::RegisterDocumentKinds();
    inventory::RegisterDocumentKinds();
    sales::RegisterDocumentKinds();
    finance::RegisterDocumentKinds();
    production::RegisterDocumentKinds();
    daily::RegisterDocumentKinds();
    pos::RegisterDocumentKinds();

    // What core and masterdata ask of the engines above them.
    purchasing::RegisterSupplierBalance();
    sales::RegisterCustomerBalance();

    sales::RegisterSalesOpeners();
    purchasing::RegisterSupplierAccountsOpener();
}
