/*
 * Passes start-up registration on to the customer accounts window's own opener.
 */
#include "sales/salesopeners.h"

#include "sales/wlzwkh.h"

#include "sales/engine/namespace.h"

namespace sales {

void RegisterSalesOpeners()
{
    RegisterCustomerAccountsOpener();
}

} // namespace sales
