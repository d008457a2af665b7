#include "sales/salecustomer.h"

#include "masterdata/partneraccounts.h"
#include "platform/openers.h"
#include "sales/spxs_openers.h"

#include "sales/engine/namespace.h"

namespace sales {

void AddCustomerQueryActions(QMenu* m, const CustomerQueryCaptions& captions, std::function<QString()> customerName,
                             std::function<void()> reload)
{
    AddOpenerAction<CustomerAccountsRequest>(
        m, captions.accounts,
        [customerName] { return CustomerAccountsRequest{customerName()}; },
        reload);
    AddOpenerAction<SalesQueryRequest>(m, captions.sales, [customerName] { return SalesQueryRequest{customerName()}; },
                                       reload);
    AddOpenerAction<CustomerReturnQueryRequest>(
        m, captions.returns, [customerName] { return CustomerReturnQueryRequest{customerName()}; }, reload);
}

} // namespace sales
