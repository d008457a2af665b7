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
#include "masterdata/returnwindow.h"
#include "sales/engine/xsth_query.h"
#include "sales/spxs_openers.h"
#include "sales/xsth_openers.h"

#include <functional>
#include <optional>

#include "sales/engine/namespace.h"

class QRadioButton;

namespace sales {

struct CustomerReturn;
struct CustomerReturnPrintout;

class TF_Xsth : public TReturnWindow {
    Q_OBJECT
public:
    explicit TF_Xsth(QWidget* parent = nullptr);

    // Shows the window modally on its query tab, searching the request's
    // keyword (the opener's customer).
    void run(const CustomerReturnQueryRequest& request);

    // Where a sale to return is chosen: the sales document query
    // (ShowSalesQuery), handing its choice to takeSale.
    std::function<std::optional<ReturnFromSale>(const SaleForReturnRequest&)> chooseSale;

    QLabel* gldjh;
    // The header's fields as this window names them are the base's.
    QLineEdit*& tkh = partnerField;
    QLabel*& lysje = dueLabel;
    CurrencyEdit*& tssje = paidEdit;
    PartnerAccountPanel*& RzPanel_Kh1 = partnerAccounts;
    PartnerPanel*& RzPanelKh = partnerPanel;
    QRadioButton* rDjb;
    QRadioButton* rHzb;
    QRadioButton* rMxb;

    QString customerCode() const { return partnerCode(); }
    // The sale taken over whole; empty otherwise.
    QString wholeSaleNo() const { return wholeSaleNo_; }
    // The values the save reads from the window.
    CustomerReturn returnValues() const;
    CustomerReturnPrintout printout() const;

    // Takes a posted sale over: the whole sale into a return without lines
    // (customer, warehouse, handler, note, amount due and refund from the
    // sale), or one of its lines into the return on screen. Refusals shown.
    bool takeSale(const ReturnFromSale& from);
    // The customer chosen from the list.
    void takeCustomer(const QString& code, const QString& name);

    // Checks, the question and the posting; true when the return was posted.
    bool btnOKClick() override;
    void btnAddOldClick() override;
    void btnZdthClick() override;
    void btnModiClick() override;
    void btnDelClick() override;
    // "高级查询": the advanced search's period and filters over the chosen view.
    void btn_SearchClick();

protected:
    void FormActivate() override;
    void fillDetailMenu(QMenu* menu) override;
    void addAccountsAction(QMenu* menu, const QString& text) override;
    void setUpQueryTab(DocQueryTab* t) override;
    Money linesDue() const override;
    void linesChanged() override;
    void loadForm(Report& r) override;
    void loadStoredForm(Report& r, const Query& h, const DocumentNames& names) override;
    void forgetTakenOver() override;
    bool takeWholeDocument(const QString& no) override;

private:
    // The accounts with the customer on the box's text, a whole return
    // started there coming back here.
    CustomerAccountsRequest accountsRequest(AccountsTab tab);
    QString wholeSaleNo_;
    // The amount due of a sale taken over whole: its receivable, not the lines' sum.
    std::optional<Money> wholeDue_;
    std::optional<SalesDocQuery> searched_; // the advanced search while its query runs
};

extern QPointer<TF_Xsth> F_Xsth;

// Shows the return window on its query tab, searching the request's keyword.
void ShowCustomerReturnQuery(const CustomerReturnQueryRequest& request);

} // namespace sales
