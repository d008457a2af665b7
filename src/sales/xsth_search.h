#pragma once
// The advanced search "查找" of the customer return query and of the sales
// document query: a period, a customer text, a warehouse and an operator. The
// opener takes the search and runs its current view with it:
//
//     if (const auto s = AskSalesSearch(this)) showView(SearchQuery(*s));
//
// The customer button opens the customer list TF_Xsth_Search_KhSele, whose
// choice fills the customer text.
#include "platform/forms.h"
#include "sales/engine/xsth_query.h"

#include <QDate>
#include <optional>

#include "sales/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;

namespace sales {

// What "查询(F5)" gives back; empty codes and names stand for all.
struct SalesSearch {
    QDate dateFrom, dateTo;
    QString customerText;
    QString warehouseCode;
    QString operatorName;
};

// The statement filters of a search: its period, customer, warehouse and
// operator; no keyword.
SalesDocQuery SearchQuery(const SalesSearch& s);

// Shows the search dialog modally: the search confirmed, nothing when it was left.
std::optional<SalesSearch> AskSalesSearch(QWidget* parent = nullptr);

class TF_Xsth_Search : public TForm {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget* parent = nullptr);

    QLineEdit* tkh;
    QPushButton* btnGhs;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QComboBox* comCk;
    QComboBox* comAdmin;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
    // Opens the customer list below the dialog's top left corner.
    void btnGhsClick();
    std::optional<SalesSearch> result;

protected:
    void FormActivate() override;
};

extern QPointer<TF_Xsth_Search> F_Xsth_Search;

// The customers not forbidden; the chosen one's name goes into the search's
// customer text.
class TF_Xsth_Search_KhSele : public TForm {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QWidget* parent = nullptr);

    QLineEdit* tkey;
    DataGrid* cxGridKh;
    QPushButton* btnOK;
    QPushButton* btnModi;
    QPushButton* btnExit;

    void btnOKClick();
    void btnModiClick();
    // The name chosen with "确定(F5)", empty when the list was left.
    QString chosenName;

protected:
    void FormActivate() override;
    void FormClose() override;
};

extern QPointer<TF_Xsth_Search_KhSele> F_Xsth_Search_KhSele;

} // namespace sales
