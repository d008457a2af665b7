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
#include "masterdata/accountspage.h"
#include "masterdata/partneraccounts.h"
#include "platform/forms.h"
#include "purchasing/wlzwghs_pages.h"

#include <QPointer>
#include <optional>
#include <vector>

#include "purchasing/engine/namespace.h"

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

namespace purchasing {

class TF_WlzwGhs : public TForm {
    Q_OBJECT
public:
    explicit TF_WlzwGhs(QWidget* parent = nullptr);

    // Shows the window modally as the request asks.
    void run(const SupplierAccountsRequest& request);

    // The in-memory filters of the first tab's list.
    enum class DocFilter { All, Receipts, Returns, Owed, Discounted };

    QTabWidget* cxPage;
    QWidget* cxTab1;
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
    QPushButton* btn_FuKuan;
    QPushButton* btn_ChaKan;
    QPushButton* btn_Dele;
    QPushButton* btn_Zdth;
    QPushButton* btn_Prin;
    QPushButton* btn_GuoLv;
    QPushButton* btn_Export;
    QPushButton* btn_Exit;
    QMenu* PopupMenu_Filter;
    QMenu* barPopupMenu;
    QAction* actZdth;   // "整单退货(&W)", on receipts only
    QAction* actFuKuan; // "我方付款(&V)", hidden
    std::vector<TWlzwGhsPage*> pages; // cxTab2 … cxTab6

    Query* documents() const;
    Query* documentLines() const;
    // The supplier of the focused row or picked last.
    QString currentSupplier() const { return currentSupplier_; }

    void btnSearch2Click();
    void setDjDetailList();
    void applyFilter(DocFilter f);
    void btn_ChaKanClick();
    void btn_DeleClick();
    void btn_PrinClick();
    void btn_ZdthClick();
    void btn_ExportClick();
    void btn_FuKuanClick();
    // "采购明细" / "退货明细" of the pages: this tab with their period and text.
    void showDocuments(const QDate& from, const QDate& to, const QString& supplierText, const QString& kindPrefix);
    // The page of index `index` of `pages`.
    void showPage(int index);

protected:
    void FormActivate() override;
    bool FormKeyDown(QKeyEvent* e) override;
    void FormClose() override;

private:
    QWidget* buildTab1();
    void buildGrids(QWidget* tab);
    QMenu* buildFilterMenu(QWidget* parent, bool gridTexts);
    void tabChanged(int index);
    // The first tab's period: the first of this month to today.
    void thisMonth();
    TWlzwGhsPage* currentPage() const;
    masterdata::PartnerDocumentsTab frame_;
    std::optional<SupplierAccountsRequest> request_;
    QString currentSupplier_;
    bool activating_ = false;
};

extern QPointer<TF_WlzwGhs> F_WlzwGhs;

// Registers the window for SupplierAccountsRequest.
void RegisterSupplierAccountsOpener();

} // namespace purchasing
