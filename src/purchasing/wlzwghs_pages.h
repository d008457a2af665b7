#pragma once
// The pages of the supplier accounts window after its first tab: supply,
// sales of the supplier's goods, accounts, payments and events.
#include "masterdata/accountspage.h"

#include <QWidget>
#include <vector>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// The five pages in tab order: supply, goods sales, accounts, payments,
// events. Index 3 is the payments page.
std::vector<TAccountsPage*> MakeWlzwGhsPages(const AccountsPageHooks& hooks, QWidget* parent);

} // namespace purchasing
