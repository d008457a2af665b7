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
#include "masterdata/accountswindow.h"
#include "masterdata/partneraccounts.h"
#include "sales/wlzwkh_pages.h"

#include <QPointer>

#include "sales/engine/namespace.h"

namespace sales {

class TF_WlzwKh : public masterdata::PartnerAccountsWindow<TWlzwKhPage> {
    Q_OBJECT
public:
    explicit TF_WlzwKh(QWidget* parent = nullptr);

    // Shows the window modally as the request asks.
    void run(const CustomerAccountsRequest& request);

    // The in-memory filters of the first tab's list.
    enum class DocFilter { All, Sales, Returns, Owed, Discounted };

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
    QMenu* PopupMenu_Grid;

    Query* documentGoods() const;
    // The customer of the focused row or picked last.
    QString currentCustomer() const { return currentCustomer_; }

    void btnSearch1Click();
    void setDjDetailList() override;
    void applyFilter(DocFilter f);
    void btn_FuKuanClick() override; // the receipt, "收款(F6)"
    void btn_ChaKanClick() override;
    void btn_DeleClick() override;
    void btn_PrinClick() override;
    void btn_ZdthClick() override;

protected:
    void FormActivate() override;
    void searchDocuments() override { btnSearch1Click(); }

private:
    QWidget* buildTab1();
    void buildGrids(QWidget* tab);
    QMenu* buildFilterMenu(QWidget* parent);
    CustomerAccountsRequest request_;
    QString currentCustomer_;
};

extern QPointer<TF_WlzwKh> F_WlzwKh;

// Registers the window for CustomerAccountsRequest.
void RegisterCustomerAccountsOpener();

} // namespace sales
