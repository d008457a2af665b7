#pragma once
// The pages of the supplier accounts window after its first tab: supply,
// sales of the supplier's goods, accounts, payments and events.
#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "purchasing/engine/namespace.h"

namespace purchasing {

// What the window frame does for its pages.
struct WlzwGhsPageHooks {
    // "采购明细" / "退货明细": the first tab with this period and supplier
    // text, filtered to receipts ("CJ") or returns ("CT").
    std::function<void(const QDate& from, const QDate& to, const QString& supplierText, const QString& kindPrefix)>
        showDocuments;
    // Switches the window to page `index` of the list MakeWlzwGhsPages returned.
    std::function<void(int index)> showPage;
};

// One page (tabs cxTab2 … cxTab6).
class TWlzwGhsPage : public QWidget {
public:
    using QWidget::QWidget;
    virtual QString caption() const = 0;        // the tab's caption, e.g. "供货商供货情况"
    virtual void enter() = 0;                    // tab change: the page's preparation, then its query
    virtual void search() = 0;                   // "查询(F2)"
    virtual void setSupplierText(const QString& text) = 0;
    virtual void setPeriod(const QDate& from, const QDate& to) = 0;
    virtual bool handleKey(int key) = 0;        // F5/F9/Esc of the picker panel while shown; true when used
};

// The five pages in tab order: supply, goods sales, accounts, payments,
// events. Index 3 is the payments page.
std::vector<TWlzwGhsPage*> MakeWlzwGhsPages(const WlzwGhsPageHooks& hooks, QWidget* parent);

} // namespace purchasing
