#pragma once
// The purchase receipt window "采购进货": the receipt being entered (supplier,
// warehouse, date, handler, lines, paid amount with settlement mode and
// account), saved posted at once or waiting for audit; its second tab lists
// the waiting receipts ("待审核采购单") for correction, printing and audit.
// Also the save-mode dialog and the audit dialog.
//
// Opened by the quotation window with fromQuotation set, the preparation takes
// over the number (and its lines) that the quotation window reserved
// (QuotationReceiptNo).
//
// The receipt on screen holds its number as a reservation of this copy of the
// program: lines are read, changed and deleted under that number only; a new
// receipt, a closed window or a date change gives the number up.
#include "core/money.h"
#include "masterdata/partnerdocwindow.h"

#include <memory>
#include <optional>

#include "purchasing/engine/namespace.h"

class DataGrid;
class QCheckBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QMenu;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class Query;
class AccountPanel;
class PendingTab;
class BarcodePanel;
namespace masterdata { class PartnerAccountPanel; }
namespace masterdata { class PartnerPanel; }
namespace masterdata { struct SupplierAccountsRequest; }

namespace purchasing {

struct PurchaseReceipt;
struct ReceiptPrintout;

class TF_Cgjh : public TPartnerDocWindow {
    Q_OBJECT
public:
    explicit TF_Cgjh(QWidget* parent = nullptr);

    QWidget* cxTab1;
    QWidget* cxTab2;
    // Tab "采购进货" (the pages, the common header fields and buttons are the base's).
    QLabel* jsn;
    QLineEdit*& tghs = partnerField;
    QLabel*& yfje = dueLabel;
    CurrencyEdit*& tsfje = paidEdit;
    PartnerAccountPanel*& RzPanel_Ghs1 = partnerAccounts;
    QLabel* lGhsYf;
    QLabel* lGhsSf;
    QLabel* lGhsWf;
    QPushButton* btnGhsInfo;
    DataGrid* cxGridView;
    QPushButton* btnAddNew;
    QPushButton* btnInOut; // "导入、导出": the lines from a workbook
    // Supplier panel.
    PartnerPanel*& RzPanelGhs = partnerPanel;
    QLineEdit* tkey;
    QTabWidget* ghsPage;
    DataGrid* cxGridGhs;   // all suppliers (Q_Ghsxx)
    DataGrid* cxGridGhsLs; // recent suppliers (Q_GhsxxLs)
    // Tab "待审核采购单".
    QLineEdit* tchkKey;
    QLineEdit* tGhsName;
    QPushButton* btnSeleGhs2;
    QPushButton* btnSearch2;
    QLabel* lShGhs;
    DataGrid* cxGrid2View; // Q_Shdj
    DataGrid* cxGrid3View; // Q_Shsp
    QPushButton* btnView;
    QPushButton* btnDelDj;
    QPushButton* btnExit2;
    QPushButton* btnPrint2;
    QPushButton* btnCheck;
    QPushButton* btnExport2;
    QPushButton* btnAddSh;
    QPushButton* btnModiSh;
    QPushButton* btnDelSh;
    QFrame* RzPanelGhs2;
    QCheckBox* chkAllGhs;
    QCheckBox* chkListGhs;
    DataGrid* cxGridGhs2;

    // The supplier text matches the supplier last picked from the list.
    bool supplierPicked() const;
    // The values the save reads from the window.
    PurchaseReceipt receiptValues() const;
    ReceiptPrintout printout() const;

    // Tab 1.
    void prepareDocument();
    void updateBottomJe();
    void btnOKClick();
    void saveCheckedValue();
    void saveNoCheckedValue();
    void btnAddOldClick();
    void btnAddNewClick();
    void btnModiClick();
    void btnDelClick();
    // "从Excel导入采购进货单(&E)": lines read from a workbook join the receipt.
    void importLines();
    void showSupplierPanel();
    void ghsFilter(const QString& text);
    void chooseSupplier();
    void btnGhsAddClick();
    void btnGhsModiClick();
    void btnGhsCopyClick();
    void supplierCardClick();
    void receiptQueryClick();  // "进货信息查询"
    void returnQueryClick();   // "退货信息查询"
    SupplierAccountsRequest supplierAccounts() const;
    void printDj(int copies = 1);
    void previewDj();
    // Tab 2.
    void btnSearch2Click();
    void setShspList();
    void btnViewClick();
    void btnDelDjClick();
    void btnCheckClick();
    void btnAddShClick();
    void btnModiShClick();
    void btnDelShClick();
    void chooseSearchSupplier(const QString& name);

    // The supplier picked for the receipt (the default supplier at first).
    QString supplierCode() const { return partnerCode(); }

    // Set by the quotation window, which has put lines under the number it
    // reserved: the preparation takes that number over.
    bool fromQuotation = false;

    Query* Q_Jhsp;
    Query* Q_GhsxxLs;
    Query* Q_Shdj;
    Query* Q_Shsp;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget* buildTab1();
    QHBoxLayout* buildHeader(QWidget* tab);
    void buildLines(QWidget* tab);
    QHBoxLayout* buildFooter(QWidget* tab);
    QWidget* buildTab2();
    // Opens the line dialog for a new line of the goods (at `price` when
    // given) and adds the line it gives back.
    void addLine(const QString& goodsCode, std::optional<Money> price);
    PendingTab* pendingTab_ = nullptr;
};

extern QPointer<TF_Cgjh> F_Cgjh;

// Opens the receipt window modally on a new receipt that takes over the
// number the quotation window put its line under (QuotationReceiptNo).
void ShowReceiptFromQuotation();

} // namespace purchasing
