#pragma once
// The sales window "商品销售": the sale being entered (customer, warehouse,
// date, handler, lines, amount received with settlement mode and account,
// original number, note), saved posted at once or waiting for audit; and
// the sales waiting for audit ("待审核销售单", sales/spxs_pending.cpp), where
// they are changed, deleted and audited.
//
// The sale on screen holds its "XS" number as a reservation of this copy of
// the program: lines are read, changed and deleted under that number only; a
// new sale, a closed window or a date change gives the number up.
//
// The windows it opens (goods picker, line dialog, customer card, queries)
// take its requests (sales/spxs_openers.h); the customer's accounts, a window
// of another subsystem, open through platform/openers.h and are disabled
// while no window takes the request.
#include "core/document.h"
#include "core/money.h"
#include "masterdata/partnerdocwindow.h"

#include <memory>

#include "sales/engine/namespace.h"

class AccountPanel;
class BarcodePanel;
class PendingTab;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class Report;
class DataGrid;
namespace masterdata { class PartnerAccountPanel; }
namespace masterdata { class PartnerPanel; }
class QAction;
class QDateEdit;
class QMenu;
class QTabWidget;
class Query;
namespace masterdata { struct CustomerAccountsRequest; }

namespace sales {

struct Sale;
struct SalePrintout;
enum class SalePrintSource;

// The customer side of a sales document window (the sale and the transfer
// sale): the customer list with the recent customers when given (for looking
// only), the settlement modes of `settleKind` (none when empty).
PartnerDocSide SalePartnerSide(Query* recentCustomers, const QString& settleKind);

class TF_Spxs : public TPartnerDocWindow {
    Q_OBJECT
public:
    explicit TF_Spxs(QWidget* parent = nullptr);

    QWidget* cxTab1;
    QLabel* gldjh; // the document number
    // The pages, the common header fields and buttons are the base's.
    QLineEdit*& tkh = partnerField;
    PartnerAccountPanel*& RzPanel_Kh1 = partnerAccounts;
    QLabel* urlYsje;
    QLabel* urlSsje;
    QLabel* urlWsje;
    QPushButton* btnDetail;
    QMenu*& PopupDetail = detailMenu;
    DataGrid* cxGridView; // Q_Lsxssp
    PartnerPanel*& RzPanelKh = partnerPanel;
    QLineEdit* tkey;
    DataGrid* cxGridKh;
    DataGrid* cxGridKhLs;
    QLabel*& lysje = dueLabel;
    CurrencyEdit*& tssje = paidEdit;

    // The sales waiting for audit ("待审核销售单").
    QWidget* cxTab2;
    QLineEdit* tchkKey;
    QLineEdit* tGhsName; // the customer searched
    QPushButton* btnSearchGhs;
    QPushButton* btnSearch2;
    QLabel* ghsname; // the customer of the focused sale
    QPushButton* btnView;
    QPushButton* btnDelDj;
    QPushButton* btnExit2;
    QPushButton* btnPrint2;
    QPushButton* btnCheck;
    QPushButton* btnExport2;
    DataGrid* cxGrid2View; // Q_Shdj
    DataGrid* cxGrid3View; // Q_Shsp
    QPushButton* btnAddSh;
    QPushButton* btnModiSh;
    QPushButton* btnDelSh;
    QFrame* RzPanel_Kh2; // the customer chooser of the search
    QCheckBox* chkAllKh;
    QCheckBox* chkListKh;
    DataGrid* cxGridKh2;

    Query* Q_Lsxssp;
    Query* Q_KhxxLs;
    Query* Q_Shdj;
    Query* Q_Shsp;

    // What follows the window once it has closed: the transfer sale when the
    // clerk left it by "调货销售". The opener takes it (the window forgets it).
    enum class Next { Nothing, TransferSale };
    Next takeNext();
    // The customer picked from the list (the default customer at first).
    QString customerCode() const { return partnerCode(); }
    // The customer text matches the customer last picked from the list.
    bool customerPicked() const;
    // The values the save reads from the window.
    Sale saleValues() const;
    SalePrintout printout() const;

    // Starts a new sale (the one on screen given up with its lines).
    void prepareDocument();
    void updateBottomJe();
    // The checks, the save-mode dialog and the save; true when the sale was
    // posted or saved for audit (the window then holds a new sale).
    bool btnOKClick();
    bool saveCheckedValue();
    bool saveNoCheckedValue();
    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    // Parking ("挂单") and unparking ("解挂") the operator's sale.
    void parkClick();
    void unparkClick();
    // Customer panel.
    void showCustomerPanel();
    void khFilter(const QString& text);
    void chooseCustomer();
    void takeCustomer(const QString& code, const QString& name) { takePartner(code, name); }
    // "客户详细信息": the customer card; a quotation taken there becomes a line.
    void openCustomerCard();
    // The request of the customer's accounts.
    CustomerAccountsRequest customerAccounts() const;
    // Printing: the template with the variables of the sale on screen
    // (Open) or of the waiting sale focused in the list (Pending).
    void setPrinPara(Report& r, SalePrintSource source);
    // One printer dialog, then `copies` copies of the sale on screen; nothing
    // without lines or for copies < 1.
    void printDj(int copies);
    void previewDj();
    // Waiting sales: the search, the lines of the focused sale, the chooser.
    void btnSearch2Click();
    void setShspList();
    void chooseSearchCustomer(const QString& text);
    void btnViewClick();
    // The list report over the rows the grid shows.
    void loadPendingListReport(Report& r);
    void btnPrint2Click();
    void btnDelDjClick();
    void btnCheckClick();
    void btnAddShClick();
    void btnModiShClick();
    void btnDelShClick();
    // The right-button menu of the lines, its items enabled for the sale as it stands.
    void fillLinesMenu(QMenu* m);

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    Next next_ = Next::Nothing;
    QWidget* buildTab1();
    QHBoxLayout* buildHeader(QWidget* tab);
    void buildLines(QWidget* tab);
    QHBoxLayout* buildFooter(QWidget* tab);
    QWidget* buildTab2();
    void afterLinesChanged();
    PendingTab* pendingTab_ = nullptr;
    // Set while the window opens for a quoted line: the preparation takes
    // over the number the line was put under (QuotationSaleNo).
    bool fromQuotation_ = false;
    // The window's own key of its parked sale, which outlives the numbers of
    // the documents entered while it is open.
    ScratchKey parkKey_;
    friend void ShowSaleFromQuotation();
};

extern QPointer<TF_Spxs> F_Spxs;

// Opens the sales window modally on a new sale that takes over the number a
// quoted line was put under (SaleLineMode::Quotation), so that line is the
// sale's first; without such a line, on a new sale as usual.
void ShowSaleFromQuotation();

} // namespace sales
