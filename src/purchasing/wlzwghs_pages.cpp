/*
 * Gives the supplier pages their condition bar, the query read from it and a default supplier, and
 * makes the pages in tab order. supplierBar has to run before tGhsName is used, as the pointer is
 * null until then. FilterRowsBySupplier narrows rows that are already loaded, so it changes what
 * is shown and not the query.
 */
#include "purchasing/wlzwghs_pages.h"

#include "core/lookups.h"
#include "core/query.h"
#include "purchasing/wlzwghs_pagekit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QHBoxLayout* SupplierAccountsPage::supplierBar(const AccountsBarNames& names)
{
    AccountsBarNames captioned = names;
    captioned.periodCaption = QStringLiteral("查询时间：");
    QHBoxLayout* bar = periodBar(captioned);
    tGhsName = partnerBox_;
    return bar;
}

SupplierQuery SupplierAccountsPage::query() const
{
    return {boxText(), from_->date().toString(QStringLiteral("yyyy-MM-dd")),
            to_->date().toString(QStringLiteral("yyyy-MM-dd"))};
}

void SupplierAccountsPage::defaultSupplierWhenEmpty()
{
    if (boxText().isEmpty()) setBoxText(DefaultSupplierName());
}

void FilterRowsBySupplier(Query* rows, const QString& text)
{
    if (!rows->active()) return;
    const QString key = text.trimmed();
    if (key.isEmpty()) {
        rows->clearFilter();
        return;
    }
    const int name = rows->fieldIndex(QStringLiteral("ghs_name"));
    const int jm = rows->fieldIndex(QStringLiteral("ghs_jm"));
    // The indexes and the key are captured by value because these locals end with the call while
    // the filter stays set. Typed " ab " becomes "ab" and matches the short code "XAB" too.
    rows->setFilter([name, jm, key](const Query& q, int row) {
        return q.rawValue(row, name).toString().contains(key, Qt::CaseInsensitive) ||
               q.rawValue(row, jm).toString().contains(key, Qt::CaseInsensitive);
    });
}

std::vector<TAccountsPage*> MakeWlzwGhsPages(const AccountsPageHooks& hooks, QWidget* parent)
{
    const auto pages = MakeAccountsPages(PartnerSide::Supplier, hooks, parent,
                                         {MakeSupplyPage, MakeGoodsSalesPage, MakeSupplierAccountsPage, MakePaymentsPage,
                                          MakeSupplierEventsPage},
                                         3);
    return {pages.begin(), pages.end()};
}

} // namespace purchasing
