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
class AccountsPage : public PartnerAccountsPage<TWlzwKhPage> {
public:
    AccountsPage(const WlzwKhPageHooks& hooks, AccountsPicker* picker, const QString& caption, QWidget* parent);

    void setCustomerText(const QString& text) override { setBoxText(text); }

    // Hands the receipts page a period and text before it is shown.
    std::function<void(const QDate&, const QDate&, const QString&)> presetReceipts;
    QLineEdit* customerBox() const { return tKhName; }

protected:
    // The condition bar of page `n`: the period (menu with the month items
    // when `monthItems`) and, when `withCustomer`, the customer box.
    QHBoxLayout* conditionBar(int n, bool withCustomer, bool monthItems = false);
    // The filter of the page's period and the box's trimmed text.
    CustomerAccountsFilter filter() const;
    // The box text, or the default customer's name (written into the box) when empty.
    QString customerOrDefault();
    // "销售明细(&X)", "退货明细(&Y)", "回款明细(&Z)" with this page's period and text.
    void showDocuments(const QString& prefix);
    void showReceipts();

    WlzwKhPageHooks hooks_;
    QLineEdit* tKhName = nullptr;
};

// "客户消费情况高级查询": the period and customer shown, a goods key typed.
class TF_WlzwKh_Cx : public TGoodsKeywordDialog {
public:
    explicit TF_WlzwKh_Cx(QWidget* parent = nullptr) : TGoodsKeywordDialog(PartnerSide::Customer, parent) {}
};
extern QPointer<TF_WlzwKh_Cx> F_WlzwKh_Cx;

// The pages, each in its own source.
AccountsPage* MakeConsumptionPage(const WlzwKhPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
AccountsPage* MakeReturnsPage(const WlzwKhPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
AccountsPage* MakeBalancesPage(const WlzwKhPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
AccountsPage* MakeReceiptsPage(const WlzwKhPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
AccountsPage* MakeAnalysisPage(const WlzwKhPageHooks& hooks, AccountsPicker* picker, QWidget* parent);
AccountsPage* MakeEventsPage(const WlzwKhPageHooks& hooks, AccountsPicker* picker, QWidget* parent);

} // namespace sales
