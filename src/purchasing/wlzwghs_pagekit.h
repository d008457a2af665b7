#pragma once
// What the pages of the supplier accounts window share beyond the accounts
// page kit (masterdata/accountspage.h): the page base over the window's page
// interface with its supplier box and jumps, the goods keyword dialog
// `TF_WlzwGhs_GhsGh` and the in-memory supplier filter of the payments and
// events pages.
#include "masterdata/accountspage.h"
#include "platform/forms.h"
#include "purchasing/engine/wlzwghs_query.h"
#include "purchasing/wlzwghs_pages.h"

#include <QPointer>

class Query;
class QLineEdit;

#include "purchasing/engine/namespace.h"

namespace purchasing {

// The base of the pages: the period pair, the supplier box with its picker
// button, "查询(F2)".
class SupplierAccountsPage : public PartnerAccountsPage<TAccountsPage, AccountsPageHooks> {
public:
    using PartnerAccountsPage::PartnerAccountsPage;


protected:
    // The condition bar over these names, its period captioned "查询时间：".
    QHBoxLayout* supplierBar(const AccountsBarNames& names);
    // The page's period and supplier text.
    SupplierQuery query() const;
    // The supplier box, filled with the default supplier's name when empty.
    void defaultSupplierWhenEmpty();

    QLineEdit* tGhsName = nullptr;
};

// Keeps the loaded rows whose supplier name or short code (ghs_name,
// ghs_jm) contains `text`; an empty text keeps every row.
void FilterRowsBySupplier(Query* rows, const QString& text);

// The pages, each made in its own source.
using MakeSupplierPage = SupplierAccountsPage*(const AccountsPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
MakeSupplierPage MakeSupplyPage, MakeGoodsSalesPage, MakeSupplierAccountsPage, MakePaymentsPage, MakeSupplierEventsPage;

} // namespace purchasing
