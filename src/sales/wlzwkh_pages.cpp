/*
 * Builds the condition bar of the customer pages, reads the filter back from it and lists the six
 * page makers in tab order. conditionBar has to run before filter or customerOrDefault, because it
 * sets tKhName.
 */
#include "sales/wlzwkh_pages.h"

#include "core/datamodule.h"
#include "core/query.h"
#include "core/lookups.h"
#include "sales/wlzwkh_pagekit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>

#include "sales/engine/namespace.h"

namespace sales {

QHBoxLayout* AccountsPage::conditionBar(int n, bool withCustomer, bool monthItems)
{
    const QString k = QString::number(n);
    // Page 2, for instance, gets tdate21, tdate22, btnMenu2 and btnSearch2. Without a customer the
    // box name is left empty.
    QHBoxLayout* bar = periodBar({QStringLiteral("tdate%1%2").arg(n).arg(1), QStringLiteral("tdate%1%2").arg(n).arg(2),
                                  QStringLiteral("btnMenu") + k, withCustomer ? QStringLiteral("tKhName") + k : QString(),
                                  QStringLiteral("btnKh") + k, QStringLiteral("btnSearch") + k},
                                 monthItems ? PeriodMenuItems::WithMonths : PeriodMenuItems::Standard);
    tKhName = partnerBox_;
    return bar;
}

CustomerAccountsFilter AccountsPage::filter() const
{
    // A page without the box filters by period alone, with an empty customer text.
    return {from_->date(), to_->date(), tKhName ? tKhName->text().trimmed() : QString()};
}

// Only for pages made with the customer box: tKhName is used here without a null check.
QString AccountsPage::customerOrDefault()
{
    QString text = tKhName->text().trimmed();
    if (text.isEmpty()) {
        text = DefaultCustomerName();
        tKhName->setText(text);
    }
    return text;
}

std::vector<TAccountsPage*> MakeWlzwKhPages(const AccountsPageHooks& hooks, QWidget* parent)
{
    // The 3 is the place of MakeReceiptsPage counted from 0, so it moves with the order of the
    // makers.
    const auto pages = MakeAccountsPages(PartnerSide::Customer, hooks, parent,
                                         {MakeConsumptionPage, MakeReturnsPage, MakeBalancesPage, MakeReceiptsPage,
                                          MakeAnalysisPage, MakeEventsPage},
                                         3);
    return {pages.begin(), pages.end()};
}

} // namespace sales
