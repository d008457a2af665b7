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

class TF_WlzwKh : public masterdata::PartnerAccountsWindow<TAccountsPage> {
    Q_OBJECT
public:
    explicit TF_WlzwKh(QWidget* parent = nullptr);

    // Shows the window modally as the request asks.
    void run(const CustomerAccountsRequest& request);

    // The in-memory filters of the first tab's list.
    using DocFilter = masterdata::AccountsDocumentsView;

    // The first tab's parts under the customers' names.
    QLineEdit*& tKhName1 = frame_.box;
    QDateEdit*& tdate11 = frame_.from;
    QDateEdit*& tdate12 = frame_.to;
    QPushButton*& btnMenu1 = frame_.menu;
    QPushButton*& btnKhSele1 = frame_.picker;
    QPushButton*& btnSearch1 = frame_.search;
    masterdata::PartnerPanel*& RzPanel_Kh = frame_.panel;
    QCheckBox*& chkKhAll = frame_.all;
    QCheckBox*& chkKhCurr = frame_.current;
    DataGrid*& cxGrid11View = documentsGrid_; // the documents
    QLabel*& khmsg = captionLabel_;
    QTabWidget*& detailPage = linesTabs_; // "单据的商品信息" (the receipts page of a document stays hidden)
    DataGrid*& cxGrid12View = linesGrid_; // the goods of the focused document
    QRadioButton*& rSortType = sortByType_;
    QRadioButton*& rSortDate = sortByDate_;
    QMenu*& PopupMenu_Grid = gridMenu_;

    // The customer of the focused row or picked last.
    QString currentCustomer() const { return currentPartner_; }

    void btnSearch1Click();
    void setDjDetailList() override;
    void btn_FuKuanClick() override; // the receipt, "收款(F6)"
    void btn_ChaKanClick() override;
    void btn_PrinClick() override;
    void btn_ZdthClick() override;

protected:
    void FormActivate() override;
    void searchDocuments() override { btnSearch1Click(); }
    masterdata::TDeletionReasonDialog* deletionDialog() override;

private:
    CustomerAccountsRequest request_;
};

extern QPointer<TF_WlzwKh> F_WlzwKh;

// Registers the window for CustomerAccountsRequest.
void RegisterCustomerAccountsOpener();

} // namespace sales
