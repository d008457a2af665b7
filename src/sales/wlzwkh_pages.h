#pragma once
// The pages of the customer accounts window after its first tab: consumption,
// returns, balances, receipts, analysis and events.
#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "sales/engine/namespace.h"

namespace sales {

// What the window frame does for its pages.
struct WlzwKhPageHooks {
    // "销售明细(&X)" / "退货明细(&Y)": the first tab with this period and
    // customer text, filtered to sales ("XS") or returns ("XT").
    std::function<void(const QDate& from, const QDate& to, const QString& customerText, const QString& kindPrefix)>
        showDocuments;
    // Switches the window to page `index` of the list MakeWlzwKhPages returned.
    std::function<void(int index)> showPage;
};

// One page (tabs cxTab2 … cxTab7).
class TWlzwKhPage : public QWidget {
public:
    using QWidget::QWidget;
    virtual QString caption() const = 0;        // the tab's caption, e.g. "客户消费情况表"
    virtual void enter() = 0;                    // tab change: period reset to this month, then search
    virtual void search() = 0;                   // "查询(F2)"
    virtual void setCustomerText(const QString& text) = 0;
    virtual void setPeriod(const QDate& from, const QDate& to) = 0;
    virtual bool handleKey(int key) = 0;        // F5/F9/Esc of the picker panel while shown; true when used
};

// The six pages in tab order: consumption, returns, balances, receipts,
// analysis, events. Index 3 is the receipts page.
std::vector<TWlzwKhPage*> MakeWlzwKhPages(const WlzwKhPageHooks& hooks, QWidget* parent);

} // namespace sales
