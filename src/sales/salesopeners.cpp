#include "sales/salesopeners.h"

#include "sales/spxs_add.h"
#include "sales/spxs_kh.h"
#include "sales/wlzwkh.h"
#include "sales/xsdjcx.h"
#include "sales/xsth.h"

#include "sales/engine/namespace.h"

namespace sales {

void RegisterSalesOpeners()
{
    RegisterSaleLineOpeners();
    RegisterCustomerCardOpeners();
    RegisterCustomerReturnOpeners();
    RegisterSalesQueryOpeners();
    RegisterCustomerAccountsOpener();
}

} // namespace sales
