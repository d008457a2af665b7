#include "shell/subsystems.h"

#include "finance/engine/documentkinds.h"
#include "inventory/cfkb.h"
#include "inventory/engine/documentkinds.h"
#include "inventory/kccx_jth.h"
#include "production/engine/documentkinds.h"
#include "purchasing/engine/documentkinds.h"
#include "sales/engine/documentkinds.h"
#include "sales/spxs_add.h"
#include "sales/spxs_kh.h"
#include "sales/xsdjcx.h"
#include "sales/xsth.h"

void RegisterSubsystems()
{
    purchasing::RegisterDocumentKinds();
    inventory::RegisterDocumentKinds();
    sales::RegisterDocumentKinds();
    finance::RegisterDocumentKinds();
    production::RegisterDocumentKinds();

    sales::RegisterSaleLineOpeners();
    sales::RegisterCustomerCardOpeners();
    sales::RegisterCustomerReturnOpeners();
    sales::RegisterSalesQueryOpeners();
    inventory::RegisterSplitBundleOpener();
    inventory::RegisterReferenceOpeners();
}
