#pragma once
// The accounts with customers "往来账务(客户)": for one customer or for all,
// every posted sale and customer return of a period (first tab "客户所有单据",
// with the goods of the focused document), and the pages after it
// (wlzwkh_pages.h). From the first tab the clerk views and reprints a
// document, returns a sale whole, deletes a posted sale or return, prints and
// exports the list.
//
// Opened from the main window (all customers) or by a CustomerAccountsRequest
// (masterdata/partneraccounts.h): the first tab searching the opener's
// customer text, or the receipts page with it.
#include "masterdata/accountspage.h"
#include "masterdata/partneraccounts.h"
#include "platform/forms.h"
#include "sales/wlzwkh_pages.h"

#include <QPointer>
#include <vector>

#include "sales/engine/namespace.h"

class DataGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Query;
namespace masterdata { class PartnerPanel; }

namespace sales {

class TF_WlzwKh : public TForm {
    Q_OBJECT
public:
    explicit TF_WlzwKh(QWidget* parent = nullptr);

    // Shows the window modally as the request asks.
    void run(const CustomerAccountsRequest& request);

    // The in-memory filters of the first tab's list.
    enum class DocFilter { All, Sales, Returns, Owed, Discounted };

    QTabWidget* cxPage;
    QWidget* cxTab1;
    QLineEdit* tKhName1;
    QDateEdit* tdate11;
    QDateEdit* tdate12;
    QPushButton* btnMenu1;
    QPushButton* btnKhSele1;
    QPushButton* btnSearch1;
    masterdata::PartnerPanel* RzPanel_Kh;
    QCheckBox* chkKhAll;
    QCheckBox* chkKhCurr;
    DataGrid* cxGrid11View; // the documents
    QLabel* khmsg;
    QTabWidget* detailPage; // "单据的商品信息" (the receipts page of a document stays hidden)
    DataGrid* cxGrid12View; // the goods of the focused document
    QRadioButton* rSortType;
    QRadioButton* rSortDate;
    QPushButton* btn_FuKuan;
    QPushButton* btn_ChaKan;
    QPushButton* btn_Dele;
    QPushButton* btn_Prin;
    QPushButton* btn_Zdth;
    QPushButton* btn_GuoLv;
    QPushButton* btn_Export;
    QPushButton* btn_Exit;
    QMenu* PopupMenu_Filter;
    QMenu* PopupMenu_Grid;
    std::vector<TWlzwKhPage*> pages; // cxTab2 … cxTab7

    Query* documents() const;
    Query* documentGoods() const;
    // The customer of the focused row or picked last.
    QString currentCustomer() const { return currentCustomer_; }

    void btnSearch1Click();
    void setDjDetailList();
    void applyFilter(DocFilter f);
    void btn_FuKuanClick(); // the receipt (hidden start)
    void btn_ChaKanClick();
    void btn_DeleClick();
    void btn_PrinClick();
    void btn_ZdthClick();
    void btn_ExportClick();
    // "销售明细" / "退货明细" of the pages: this tab with their period and text.
    void showDocuments(const QDate& from, const QDate& to, const QString& customerText, const QString& kindPrefix);
    // The page of index `index` of `pages`.
    void showPage(int index);

protected:
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent* e) override;
    void FormClose() override;

private:
    QWidget* buildTab1();
    void buildGrids(QWidget* tab);
    QMenu* buildFilterMenu(QWidget* parent);
    void tabChanged(int index);
    // The first tab's period: the first of this month to today.
    void thisMonth();
    TWlzwKhPage* currentPage() const;
    masterdata::PartnerDocumentsTab frame_;
    CustomerAccountsRequest request_;
    QString currentCustomer_;
    bool activating_ = false;
};

extern QPointer<TF_WlzwKh> F_WlzwKh;

// Registers the window for CustomerAccountsRequest.
void RegisterCustomerAccountsOpener();

} // namespace sales
