#pragma once
// The advanced search "查找" of the customer return query and of the sales
// document query: a period, a customer text, a warehouse and an operator. The
// opener takes the search and runs its current view with it:
//
//     if (const auto s = AskSalesSearch(this)) runWith(SearchQuery(*s));
//
// The customer button opens the customer list TF_Xsth_Search_KhSele, whose
// choice fills the customer text.
#include "masterdata/partnersearch.h"
#include "platform/docsearch.h"
#include "platform/forms.h"
#include "sales/engine/xsth_query.h"

#include <optional>

#include "sales/engine/namespace.h"

class DataGrid;
class DocQueryTab;

namespace sales {

// What "查询(F5)" gives back; empty codes and names stand for all.
using SalesSearch = DocSearch;

// The statement filters of a search: its period, customer, warehouse and
// operator; no keyword.
SalesDocQuery SearchQuery(const SalesSearch& s);

// Shows the search dialog modally: the search confirmed, nothing when it was left.
std::optional<SalesSearch> AskSalesSearch(QWidget* parent = nullptr);

// The query tab's period and keyword as a sales query.
SalesDocQuery PlainSalesQuery(const DocQueryTab& tab);
// Asks the search; a search chosen shows its period on the tab and runs the
// tab's query once with `searched` holding it (empty again afterwards).
void RunSalesSearch(QWidget* parent, DocQueryTab& tab, std::optional<SalesDocQuery>& searched);

class TF_Xsth_Search : public TDocSearchDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget* parent = nullptr);
    QLineEdit* tkh; // the customer text
};

extern QPointer<TF_Xsth_Search> F_Xsth_Search;

// The customers not forbidden; the chosen one's name goes into the search's
// customer text.
class TF_Xsth_Search_KhSele : public TPartnerSearchList {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QWidget* parent = nullptr);
    DataGrid* cxGridKh;
};

extern QPointer<TF_Xsth_Search_KhSele> F_Xsth_Search_KhSele;

} // namespace sales
