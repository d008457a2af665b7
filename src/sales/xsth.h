#pragma once
// The customer return window "顾客退货": goods a customer brings back, picked
// from the goods sold or taken over from a posted sale (the whole sale or one
// of its lines), posted at once on saving; its second tab lists saved returns.
//
// The return on screen holds its "XT" number as a reservation of this copy of
// the program: its lines are read, changed and deleted under that number only;
// a new return, a closed window or a date change gives the number up. A sale
// taken over whole stays with the return until it is saved (the sale is then
// marked returned) or given up.
#include "core/money.h"
#include "platform/docentry.h"
#include "platform/forms.h"
#include "platform/docquerytab.h"
#include "sales/engine/xsth_query.h"
#include "sales/spxs_openers.h"
#include "sales/xsth_openers.h"

#include <functional>
#include <memory>
#include <optional>

#include "sales/engine/namespace.h"

class AccountPanel;
class DataGrid;
namespace masterdata { class PartnerAccountPanel; }
namespace masterdata { struct CustomerAccountsRequest; enum class AccountsTab; }
namespace masterdata { class PartnerPanel; }
class QDateEdit;
class QHBoxLayout;
class QRadioButton;
class QTabWidget;

namespace sales {

struct CustomerReturn;
struct CustomerReturnPrintout;

class TF_Xsth : public TForm {
    Q_OBJECT
public:
    explicit TF_Xsth(QWidget* parent = nullptr);

    // Shows the window modally on its query tab, searching the request's
    // keyword (the opener's customer).
    void run(const CustomerReturnQueryRequest& request);

    // Where a sale to return is chosen: the sales document query
    // (ShowSalesQuery), handing its choice to takeSale.
    std::function<std::optional<ReturnFromSale>(const SaleForReturnRequest&)> chooseSale;

    QTabWidget* cxPage;
    QLabel* gldjh;
    QLineEdit* tkh;
    QPushButton* btnSeleGhs;
    QComboBox* comCk;
    QDateEdit* dateCg;
    QComboBox* comUser;
    QLabel* lFlag;
    QLabel* lysje;
    CurrencyEdit* tssje;
    AccountPanel* RzPanel_Yhzh;
    QComboBox* comYhzh;
    QLineEdit* tnote;
    PartnerAccountPanel* RzPanel_Kh1;
    DataGrid* cxGridView;
    QPushButton* btnAddOld;
    QPushButton* btnZdth;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QPushButton* btnPrin;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    PartnerPanel* RzPanelKh;
    QLineEdit* tkey;
    // Tab "退货查询": the query tab and its controls as this window names them.
    DocQueryTab* queryTab;
    QLineEdit* tchkKey;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QPushButton* btnSearch2;
    QRadioButton* rDjb;
    QRadioButton* rHzb;
    QRadioButton* rMxb;
    DataGrid* cxGrid2; // returns
    DataGrid* cxGrid3; // lines of the return
    DataGrid* cxGrid4; // goods summary
    DataGrid* cxGrid1; // return journal rows of the goods
    DataGrid* cxGrid5; // journal detail

    QString docNo() const;
    int lineCount() const;
    QString customerCode() const { return customerCode_; }
    // The sale taken over whole; empty otherwise.
    QString wholeSaleNo() const { return wholeSaleNo_; }
    // The values the save reads from the window.
    CustomerReturn returnValues() const;
    CustomerReturnPrintout printout() const;

    // Starts a new, empty return (the one on screen given up).
    void prepareDocument();
    // Takes a posted sale over: the whole sale into a return without lines
    // (customer, warehouse, handler, note, amount due and refund from the
    // sale), or one of its lines into the return on screen. Refusals shown.
    bool takeSale(const ReturnFromSale& from);
    // The customer chosen from the list.
    void takeCustomer(const QString& code, const QString& name);

    void openLines();
    void updateBottomJe();
    // Checks, the question and the posting; true when the return was posted.
    bool btnOKClick();
    void btnAddOldClick();
    void btnZdthClick();
    void btnModiClick();
    void btnDelClick();
    void dateCgChange();
    void printDj(int copies);
    void previewDj();
    // Tab 2.
    void btnSearch2Click();
    // "高级查询": the advanced search's period and filters over the chosen view.
    void btn_SearchClick();
    void btnViewClick();
    // The list report of the view shown over its upper list, with the period.
    void printList();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget* buildTab1();
    QHBoxLayout* buildHeader(QWidget* tab);
    void buildLines(QWidget* tab);
    QHBoxLayout* buildFooter(QWidget* tab);
    // The accounts with the customer on the box's text, a whole return
    // started there coming back here.
    CustomerAccountsRequest accountsRequest(AccountsTab tab);
    // After a partner window closed: the lines and the partner list again.
    void reloadAfterPartnerWindow();
    QWidget* buildTab2();
    void showReturn(const QString& no);
    void fillCombos();
    void setButtons();
    std::unique_ptr<DocEntry> doc_;
    QString customerCode_;
    QString wholeSaleNo_;
    // The amount due of a sale taken over whole: its receivable, not the lines' sum.
    std::optional<Money> wholeDue_;
    std::optional<SalesDocQuery> searched_; // the advanced search while its query runs
    std::optional<QString> queryKeyword_;   // while run shows the window
};

extern QPointer<TF_Xsth> F_Xsth;

// Shows the return window on its query tab, searching the request's keyword.
void ShowCustomerReturnQuery(const CustomerReturnQueryRequest& request);

} // namespace sales
