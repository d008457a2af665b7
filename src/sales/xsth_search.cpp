/*
 * Asks for search filters and runs a query tab with them. RunSalesSearch carries the flow: the
 * dialog's answer sets the tab's period, becomes a SalesDocQuery in the caller's optional, and is
 * cleared once the tab's query has run. A run started without the dialog can take its filters from
 * PlainSalesQuery instead.
 */
#include "sales/xsth_search.h"

#include "platform/docquerytab.h"
#include "platform/grid.h"

#include <QScopeGuard>

#include <utility>

#include "sales/engine/namespace.h"

namespace sales {

QPointer<TF_Xsth_Search> F_Xsth_Search;
QPointer<TF_Xsth_Search_KhSele> F_Xsth_Search_KhSele;

SalesDocQuery SearchQuery(const SalesSearch& s)
{
    SalesDocQuery q;
    q.customer = s.partnerText;
    // Dates are passed as text with two-digit month and day, 5 March 2024 as 2024-03-05, so that
    // comparing the text also compares the dates.
    q.dateFrom = s.dateFrom.toString(QStringLiteral("yyyy-MM-dd"));
    q.dateTo = s.dateTo.toString(QStringLiteral("yyyy-MM-dd"));
    q.warehouseCode = s.warehouseCode;
    q.operatorName = s.operatorName;
    return q;
}

SalesDocQuery PlainSalesQuery(const DocQueryTab& tab)
{
    // Customer, warehouse and operator keep their defaults here, while SearchQuery fills those and
    // leaves the keyword alone.
    SalesDocQuery q;
    q.keyword = tab.keyword();
    q.dateFrom = tab.from();
    q.dateTo = tab.to();
    return q;
}

void RunSalesSearch(QWidget* parent, DocQueryTab& tab, std::optional<SalesDocQuery>& searched)
{
    const auto search = AskSalesSearch(parent);
    // Leaving the dialog changes neither the tab's period nor `searched`, and no query runs.
    if (!search) return;
    tab.setPeriod(search->dateFrom, search->dateTo);
    searched = SearchQuery(*search);
    // The guard also clears the filters when runQuery throws; otherwise the next plain query would
    // still find them. It holds a reference, so the caller's optional must outlive this call.
    const auto done = qScopeGuard([&searched] { searched.reset(); });
    tab.runQuery();
}

std::optional<SalesSearch> AskSalesSearch(QWidget*)
{
    return Kept(F_Xsth_Search)->ask();
}

// The customer list is fetched inside the lambda, so it is not needed until a customer is picked.
// tkh is a second name for the base's partner field, not another widget.
TF_Xsth_Search::TF_Xsth_Search(QWidget* parent)
    : TDocSearchDialog({.instanceName = QStringLiteral("F_Xsth_Search"),
                        .partnerCaption = QStringLiteral("客户名称："),
                        .partnerField = QStringLiteral("tkh"),
                        .pickPartner = [](const QPoint& at) { return Kept(F_Xsth_Search_KhSele)->pick(at); }},
                       parent),
      tkh(partner)
{
}

// cxGridKh points to the grid the base class holds as list; the columns callback receives its grid
// as an argument.
TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget* parent)
    : TPartnerSearchList({.instanceName = QStringLiteral("F_Xsth_Search_KhSele"),
                          .caption = QStringLiteral("查找客户"),
                          .side = PartnerSide::Customer,
                          .grid = QStringLiteral("cxGridKh"),
                          .columns =
                              [](DataGrid* g) {
                                  g->addColumn(QStringLiteral("kh_sn"), QStringLiteral("客户编号"), 70);
                                  g->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160).count();
                                  g->addColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70);
                                  g->addColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100);
                                  g->addColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160);
                                  g->addColumn(QStringLiteral("kt_name"), QStringLiteral("客户类型"), 80);
                                  g->addColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 80);
                              }},
                         parent),
      cxGridKh(list)
{
}

} // namespace sales
