#pragma once
// The purchase return window "采购退货": goods sent back to a supplier, picked
// from stock or taken over from a posted purchase receipt (the whole receipt
// or one of its lines), posted at once on saving.
//
// The return on screen holds its "CT" number as a reservation of this copy of
// the program: its lines are read, changed and deleted under that number only;
// a new return, a closed window or a date change gives the number up. A return
// taken over from a receipt keeps the receipt's number with the document until
// it is saved (the receipt is then marked returned) or given up.
#include "core/money.h"
#include "platform/docentry.h"
#include "platform/docquerytab.h"
#include "platform/forms.h"

#include <memory>
#include <optional>

#include "purchasing/engine/namespace.h"

class DataGrid;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QRadioButton;
class QTabWidget;
class Query;
class AccountPanel;
namespace masterdata { class PartnerAccountPanel; }
namespace masterdata { class PartnerPanel; }
namespace masterdata { struct SupplierAccountsRequest; }

namespace purchasing {

struct PurchaseReturn;
struct ReturnPrintout;

// What another window hands over to start a return from a posted receipt.
struct ReturnFromReceipt {
    QString receiptNo;           // the whole receipt (when lineId is 0)
    qint64 lineId = 0;           // one line of it (kzm_jhsp.id)
};

// The returns to a supplier, opened from the purchase receipt: the query tab
// searching the keyword (the supplier's name).
struct SupplierReturnsRequest {
    QString keyword;
};

class TF_Cgth : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget* parent = nullptr);

    // Shows the window modally on its query tab, searching the request's
    // keyword (the purchase receipt's supplier).
    void run(const SupplierReturnsRequest& request);

    QTabWidget* cxPage;
    QLabel* jsn;
    QLineEdit* tghs;
    QPushButton* btnSeleGhs;
    QComboBox* comCk;
    QDateEdit* dateCg;
    QComboBox* comUser;
    QPushButton* btnUser;
    QLabel* lFlag;
    QLabel* yfje;
    CurrencyEdit* tsfje;
    AccountPanel* RzPanel_Yhzh;
    QComboBox* comYhzh;
    QLineEdit* tnote;
    QPushButton* btnDjbz;
    PartnerAccountPanel* RzPanel_Ghs1;
    QLabel* urlYfje;
    QLabel* urlSfje;
    QLabel* urlWfje;
    DataGrid* cxGridView;
    QPushButton* btnAddOld;
    QPushButton* btnZdth;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnPrin;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    // Tab "退货查询": the query tab and its controls as this window names them.
    DocQueryTab* queryTab;
    QLineEdit* tchkKey;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QPushButton* btnSearch2;
    QRadioButton* rbHz; // "汇总表"
    QRadioButton* rbMx; // "明细表"
    QRadioButton* rbDj; // "单据表"
    DataGrid* cxGrid2;  // returns
    DataGrid* cxGrid3;  // lines of the return
    DataGrid* cxGrid4;  // goods summary
    DataGrid* cxGrid1;  // journal rows of the goods
    DataGrid* cxGrid5;  // journal detail
    // Supplier panel.
    PartnerPanel* RzPanelGhs;
    QLineEdit* tkey;
    DataGrid* cxGridGhs;

    QString docNo() const;
    int lineCount() const;
    bool supplierPicked() const;
    QString supplierCode() const { return supplier_.code; }
    // The receipt the return was taken over from; empty for a return from stock.
    QString receiptNo() const { return receiptNo_; }
    // The values the save reads from the window.
    PurchaseReturn returnValues() const;
    ReturnPrintout printout() const;

    // Starts a new, empty return (the one on screen given up).
    void prepareDocument();
    // Fills the return from a posted receipt: the whole receipt into a return
    // without lines, or one line of it into the return on screen (or a new one
    // when the return on screen belongs to another supplier). Refusals shown.
    bool takeReceipt(const ReturnFromReceipt& from);

    void openLines();
    void updateBottomJe();
    // Checks, the questions and the posting; true when the return was posted.
    bool btnOKClick();
    void btnAddOldClick();
    void btnZdthClick();
    void btnModiClick();
    void btnDelClick();
    void dateCgChange();
    void showSupplierPanel();
    void ghsFilter(const QString& text);
    void chooseSupplier();
    void btnGhsModiClick();
    SupplierAccountsRequest supplierAccounts();
    void printDj();
    void previewDj();
    // Tab 2.
    void btnSearch2Click();
    void btnViewClick();
    // Preview of the list report of the kind shown ("打印(&Z)" of the grids).
    void printList();
    void btnSearchClick();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* buildTab1();
    QHBoxLayout* buildHeader(QWidget* tab);
    void buildLines(QWidget* tab);
    QHBoxLayout* buildFooter(QWidget* tab);
    QWidget* buildTab2();
    void showReturn(const QString& no);
    void fillCombos();
    void setButtons();
    void ensureDocument();
    void showBalance();
    std::unique_ptr<DocEntry> doc_;
    PickedPartner supplier_;
    QString receiptNo_;
    bool wholeReceipt_ = false;
    QString filterWarehouse_;
    QString filterOperator_;
    std::optional<QString> queryKeyword_; // while run shows the window
};

extern QPointer<TF_Cgth> F_Cgth;

} // namespace purchasing
