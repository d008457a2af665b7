#pragma once
// What the pages of the customer accounts window share beyond the accounts
// page kit (masterdata/accountspage.h): the page base over the window's page
// interface with its customer box and jumps, and the advanced query
// `TF_WlzwKh_Cx`.
#include "masterdata/accountspage.h"
#include "platform/forms.h"
#include "sales/engine/wlzwkh_query.h"
#include "sales/wlzwkh_pages.h"

#include <QPointer>
#include <optional>

class DataGrid;
class Query;
class QHBoxLayout;
class QLineEdit;

#include "sales/engine/namespace.h"

namespace sales {

// The base of the pages: a period pair tdateN1/tdateN2 with its menu
// btnMenuN, the customer box tKhNameN with its picker button btnKhN,
// "查询(F2)" btnSearchN.
class AccountsPage : public PartnerAccountsPage<TAccountsPage, AccountsPageHooks> {
public:
    using PartnerAccountsPage::PartnerAccountsPage;

    QLineEdit* customerBox() const { return tKhName; }

protected:
    // The condition bar of page `n`: the period (menu with the month items
    // when `monthItems`) and, when `withCustomer`, the customer box.
    QHBoxLayout* conditionBar(int n, bool withCustomer, bool monthItems = false);
    // The filter of the page's period and the box's trimmed text.
    CustomerAccountsFilter filter() const;
    // The box text, or the default customer's name (written into the box) when empty.
    QString customerOrDefault();

    QLineEdit* tKhName = nullptr;
};

// The pages, each made in its own source.
using MakeCustomerPage = AccountsPage*(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
MakeCustomerPage MakeConsumptionPage, MakeReturnsPage, MakeBalancesPage, MakeReceiptsPage, MakeAnalysisPage,
    MakeEventsPage;

} // namespace sales
