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

class TF_WlzwGhs : public masterdata::PartnerAccountsWindow<TWlzwGhsPage> {
    Q_OBJECT
public:
    explicit TF_WlzwGhs(QWidget* parent = nullptr);

    // Shows the window modally as the request asks.
    void run(const SupplierAccountsRequest& request);

    // The in-memory filters of the first tab's list.
    enum class DocFilter { All, Receipts, Returns, Owed, Discounted };

    QLineEdit* tGhsName;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QPushButton* btnMenu;
    QPushButton* btnGhsSele;
    QPushButton* btnSearch2;
    masterdata::PartnerPanel* RzPanel_Ghs;
    QCheckBox* chkGhsAll;
    QCheckBox* chkGhsCurr;
    DataGrid* cxGrid1View; // the documents
    QLabel* Label4;
    QTabWidget* cxPage2;   // "单据的商品信息"
    DataGrid* cxGrid11;    // the goods lines of the focused document
    QRadioButton* rSortLx;
    QRadioButton* rSortRq;
    QMenu* barPopupMenu;
    QAction* actZdth;   // "整单退货(&W)", on receipts only
    QAction* actFuKuan; // "我方付款(&V)"

    Query* documentLines() const;
    // The supplier of the focused row or picked last.
    QString currentSupplier() const { return currentSupplier_; }

    void btnSearch2Click();
    void setDjDetailList() override;
    void applyFilter(DocFilter f);
    void btn_ChaKanClick() override;
    void btn_DeleClick() override;
    void btn_PrinClick() override;
    void btn_ZdthClick() override;
    void btn_FuKuanClick() override;

protected:
    void FormActivate() override;
    void searchDocuments() override { btnSearch2Click(); }

private:
    QWidget* buildTab1();
    void buildGrids(QWidget* tab);
    QMenu* buildFilterMenu(QWidget* parent, bool gridTexts);
    std::optional<SupplierAccountsRequest> request_;
    QString currentSupplier_;
};

extern QPointer<TF_WlzwGhs> F_WlzwGhs;

// Registers the window for SupplierAccountsRequest.
void RegisterSupplierAccountsOpener();

} // namespace purchasing
