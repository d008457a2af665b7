/*
 * Adds three customer actions to a menu. The two query actions read the customer's name at the
 * click, so a menu built once follows the field as it changes. They open their windows directly
 * and reload the list afterwards; the accounts go through the opener with the same two callbacks.
 */
#include "sales/salecustomer.h"

#include "masterdata/partneraccounts.h"
#include "platform/openers.h"
#include "platform/msgbox.h"
#include "sales/spxs_openers.h"
#include "sales/xsdjcx.h"
#include "sales/xsth.h"

#include <QMenu>

#include "sales/engine/namespace.h"

namespace sales {

void AddCustomerQueryActions(QMenu* m, const CustomerQueryCaptions& captions, std::function<QString()> customerName,
                             std::function<void()> reload)
{
    AddOpenerAction<CustomerAccountsRequest>(
        m, captions.accounts,
        [customerName] { return CustomerAccountsRequest{customerName()}; },
        reload);
    m->addAction(captions.sales, m, [customerName, reload] {
        Guarded([&] {
            ShowSalesQuery({.keyword = customerName(), .take = {}});
            reload();
        });
    });
    m->addAction(captions.returns, m, [customerName, reload] {
        Guarded([&] {
            ShowCustomerReturnQuery({customerName()});
            reload();
        });
    });
}

} // namespace sales
