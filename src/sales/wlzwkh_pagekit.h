#pragma once
// What the pages of the customer accounts window share: the page base with
// its period pair, customer box and search button; the customer picker panel
// `RzPanelKh` the pages show over their grids; the advanced query
// `TF_WlzwKh_Cx`; the helpers of their grids, menus and prints.
#include "platform/forms.h"
#include "sales/engine/wlzwkh_query.h"
#include "sales/wlzwkh_pages.h"

#include <QFrame>
#include <QPointer>
#include <optional>

class DataGrid;
class Query;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

#include "sales/engine/namespace.h"

namespace sales {

class AccountsPage;

// `RzPanelKh`: the enabled customers (grid `cxGridKh1View`), "确定(F5)",
// "修改(F9)" and "退出(Esc)". One panel serves every page: it shows over the
// page whose customer box asked for it.
class AccountsPicker : public QFrame {
public:
    explicit AccountsPicker(QWidget* parent);
    // Shows the panel over `page` below `box`, its grid filtered to the
    // customers whose name or short code contains `filter`.
    void showFor(AccountsPage* page, QLineEdit* box, const QString& filter);
    bool shownOn(const QWidget* page) const;
    // "确定(F5)": the chosen customer's name into the box, then the page's search.
    void confirm();
    // "修改(F9)": the customer editor on the chosen customer, then the list again.
    void modify();
    DataGrid* grid() const { return cxGridKh1View; }

private:
    DataGrid* cxGridKh1View;
    Query* customers_;
    QPointer<AccountsPage> page_;
    QPointer<QLineEdit> box_;
};

// The base of the pages: a period pair tdateN1/tdateN2 with its menu
// btnMenuN, the customer box tKhNameN with its picker button, "查询(F2)".
class AccountsPage : public TWlzwKhPage {
public:
    AccountsPage(const WlzwKhPageHooks& hooks, AccountsPicker* picker, const QString& caption, QWidget* parent);

    QString caption() const override { return caption_; }
    void setCustomerText(const QString& text) override;
    void setPeriod(const QDate& from, const QDate& to) override;
    bool handleKey(int key) override;

    // Hands the receipts page a period and text before it is shown.
    std::function<void(const QDate&, const QDate&, const QString&)> presetReceipts;
    QLineEdit* customerBox() const { return tKhName; }

protected:
    // The condition bar of page `n`: the period (menu with the month items
    // when `monthItems`) and, when `withCustomer`, the customer box.
    QHBoxLayout* conditionBar(int n, bool withCustomer, bool monthItems = false);
    QPushButton* toolButton(const QString& name, const QString& caption, std::function<void()> action);
    // A grid's right-click menu of these items.
    QMenu* gridMenu(DataGrid* grid, const QList<QPair<QString, std::function<void()>>>& items);
    void resetPeriodToThisMonth();
    // The filter of the page's period and the box's trimmed text.
    CustomerAccountsFilter filter() const;
    // The box text, or the default customer's name (written into the box) when empty.
    QString customerOrDefault();
    // "销售明细(&X)", "退货明细(&Y)", "回款明细(&Z)" with this page's period and text.
    void showDocuments(const QString& prefix);
    void showReceipts();
    // Opens the query on the statement, every in-memory filter gone.
    static void Open(Query* q, const SqlText& s);
    void closeWindow();

    WlzwKhPageHooks hooks_;
    AccountsPicker* picker_;
    QString caption_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLineEdit* tKhName = nullptr;
};

// The list report of a grid: its columns, the title, the period as date1 and
// date2, and further variables; previewed over the rows the grid shows.
void PreviewGridList(DataGrid* grid, const QString& title, const QDate& from, const QDate& to,
                     const QList<QPair<QString, QString>>& variables, QWidget* parent);
// "查看单据" of a row: the posted document's printed form, when its kind has one.
void PreviewAccountsDocument(Query* rows, QWidget* parent);

// "客户消费情况高级查询": the period and customer shown, a goods key typed.
class TF_WlzwKh_Cx : public TForm {
public:
    explicit TF_WlzwKh_Cx(QWidget* parent = nullptr);
    // The key typed, or nothing when cancelled.
    std::optional<QString> ask(const QDate& from, const QDate& to, const QString& customer);

protected:
    void FormActivate() override;

private:
    QLabel* LCxsj;
    QLabel* LGhsName;
    QLineEdit* tkey;
    bool confirmed_ = false;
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
