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
class SupplierAccountsPage : public PartnerAccountsPage<TWlzwGhsPage> {
public:
    SupplierAccountsPage(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, const QString& caption, QWidget* parent);

    void setSupplierText(const QString& text) override { setBoxText(text); }

    // Hands the payments page a period and text and shows it.
    std::function<void(const QDate&, const QDate&, const QString&)> presetPayments;

protected:
    // The condition bar over these names, its period captioned "查询时间：".
    QHBoxLayout* supplierBar(const AccountsBarNames& names);
    // The page's period and supplier text.
    SupplierQuery query() const;
    // "采购明细" / "退货明细" with this page's period and text.
    void showDocuments(const QString& prefix);
    void showPayments();
    // The supplier box, filled with the default supplier's name when empty.
    void defaultSupplierWhenEmpty();

    WlzwGhsPageHooks hooks_;
    QLineEdit* tGhsName = nullptr;
};

// Keeps the loaded rows whose supplier name or short code (ghs_name,
// ghs_jm) contains `text`; an empty text keeps every row.
void FilterRowsBySupplier(Query* rows, const QString& text);

// "供货商供货情况高级查询": the period and supplier shown, a goods key typed.
class TF_WlzwGhs_GhsGh : public TGoodsKeywordDialog {
public:
    explicit TF_WlzwGhs_GhsGh(QWidget* parent = nullptr) : TGoodsKeywordDialog(PartnerSide::Supplier, parent) {}
};
extern QPointer<TF_WlzwGhs_GhsGh> F_WlzwGhs_GhsGh;

// The pages, each in its own source.
SupplierAccountsPage* MakeSupplyPage(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
SupplierAccountsPage* MakeGoodsSalesPage(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
SupplierAccountsPage* MakeSupplierAccountsPage(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
SupplierAccountsPage* MakePaymentsPage(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
SupplierAccountsPage* MakeSupplierEventsPage(const WlzwGhsPageHooks& hooks, AccountsPicker* picker, QWidget* parent);

} // namespace purchasing
