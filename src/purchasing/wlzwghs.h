#pragma once
// The accounts with suppliers "往来账务(供货商)": for one supplier or for all,
// every posted purchase receipt and purchase return of a period (first tab
// "供货商所有单据", with the goods lines of the focused document), and the
// pages after it (wlzwghs_pages.h). From the first tab the clerk views and
// reprints a document, returns a receipt whole, deletes a posted receipt or
// return, prints and exports the list.
//
// Opened from the main window (the supplier text kept from the last time) or
// by a SupplierAccountsRequest (masterdata/partneraccounts.h): the first tab
// searching the opener's supplier text, or the payments page with it. A
// whole return asked for by the purchase return window goes into that window.
#include "masterdata/accountswindow.h"
#include "masterdata/partneraccounts.h"
#include "purchasing/wlzwghs_pages.h"

#include <QPointer>
#include <optional>

#include "purchasing/engine/namespace.h"

namespace purchasing {

class TF_WlzwGhs : public masterdata::PartnerAccountsWindow<TAccountsPage> {
    Q_OBJECT
public:
    explicit TF_WlzwGhs(QWidget* parent = nullptr);

    // Shows the window modally as the request asks.
    void run(const SupplierAccountsRequest& request);

    // The in-memory filters of the first tab's list.
    using DocFilter = masterdata::AccountsDocumentsView;

    // The first tab's parts under the suppliers' names.
    QLineEdit*& tGhsName = frame_.box;
    QDateEdit*& tdate1 = frame_.from;
    QDateEdit*& tdate2 = frame_.to;
    QPushButton*& btnMenu = frame_.menu;
    QPushButton*& btnGhsSele = frame_.picker;
    QPushButton*& btnSearch2 = frame_.search;
    masterdata::PartnerPanel*& RzPanel_Ghs = frame_.panel;
    QCheckBox*& chkGhsAll = frame_.all;
    QCheckBox*& chkGhsCurr = frame_.current;
    DataGrid*& cxGrid1View = documentsGrid_; // the documents
    QLabel*& Label4 = captionLabel_;
    QTabWidget*& cxPage2 = linesTabs_; // "单据的商品信息"
    DataGrid*& cxGrid11 = linesGrid_;  // the goods lines of the focused document
    QRadioButton*& rSortLx = sortByType_;
    QRadioButton*& rSortRq = sortByDate_;
    QMenu*& barPopupMenu = gridMenu_;
    QAction*& actZdth = returnAction_; // "整单退货(&W)", on receipts only
    QAction*& actFuKuan = payAction_;  // "我方付款(&V)"

    // The supplier of the focused row or picked last.
    QString currentSupplier() const { return currentPartner_; }

    void btnSearch2Click();
    void setDjDetailList() override;
    void btn_ChaKanClick() override;
    void btn_PrinClick() override;
    void btn_ZdthClick() override;
    void btn_FuKuanClick() override;

protected:
    void FormActivate() override;
    void searchDocuments() override { btnSearch2Click(); }
    masterdata::TDeletionReasonDialog* deletionDialog() override;

private:
    std::optional<SupplierAccountsRequest> request_;
};

extern QPointer<TF_WlzwGhs> F_WlzwGhs;

// Registers the window for SupplierAccountsRequest.
void RegisterSupplierAccountsOpener();

} // namespace purchasing
