#pragma once
// The pages of the customer accounts window after its first tab: consumption,
// returns, balances, receipts, analysis and events.
#include "masterdata/accountspage.h"

#include <QWidget>
#include <vector>

#include "sales/engine/namespace.h"

namespace sales {

// The six pages in tab order: consumption, returns, balances, receipts,
// analysis, events. Index 3 is the receipts page.
std::vector<TAccountsPage*> MakeWlzwKhPages(const AccountsPageHooks& hooks, QWidget* parent);

} // namespace sales
