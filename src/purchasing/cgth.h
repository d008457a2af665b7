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
#include "masterdata/returnwindow.h"

#include <optional>

#include "purchasing/engine/namespace.h"

class QRadioButton;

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

class TF_Cgth : public TReturnWindow {
    Q_OBJECT
public:
    explicit TF_Cgth(QWidget* parent = nullptr);

    // Shows the window modally on its query tab, searching the request's
    // keyword (the purchase receipt's supplier).
    void run(const SupplierReturnsRequest& request);

    QLabel* jsn;
    // The header's fields as this window names them are the base's.
    QLineEdit*& tghs = partnerField;
    QLabel*& yfje = dueLabel;
    CurrencyEdit*& tsfje = paidEdit;
    PartnerAccountPanel*& RzPanel_Ghs1 = partnerAccounts;
    QLabel* urlYfje;
    QLabel* urlSfje;
    QLabel* urlWfje;
    QRadioButton* rbHz; // "汇总表"
    QRadioButton* rbMx; // "明细表"
    QRadioButton* rbDj; // "单据表"
    // Supplier panel.
    PartnerPanel*& RzPanelGhs = partnerPanel;
    DataGrid* cxGridGhs;

    bool supplierPicked() const;
    QString supplierCode() const { return partnerCode(); }
    // The receipt the return was taken over from; empty for a return from stock.
    QString receiptNo() const { return receiptNo_; }
    // The values the save reads from the window.
    PurchaseReturn returnValues() const;
    ReturnPrintout printout() const;

    // Fills the return from a posted receipt: the whole receipt into a return
    // without lines, or one line of it into the return on screen (or a new one
    // when the return on screen belongs to another supplier). Refusals shown.
    bool takeReceipt(const ReturnFromReceipt& from);

    bool btnOKClick() override;
    void btnAddOldClick() override;
    void btnZdthClick() override;
    void btnModiClick() override;
    void btnDelClick() override;
    void showSupplierPanel();
    void ghsFilter(const QString& text);
    void chooseSupplier();
    void btnGhsModiClick();
    SupplierAccountsRequest supplierAccounts();
    // The advanced search over the query tab.
    void btnSearchClick();

protected:
    void FormActivate() override;
    void fillDetailMenu(QMenu* menu) override;
    void addAccountsAction(QMenu* menu, const QString& text) override;
    void setUpQueryTab(DocQueryTab* t) override;
    Money linesDue() const override;
    void loadForm(Report& r) override;
    void loadStoredForm(Report& r, const Query& h, const DocumentNames& names) override;
    void forgetTakenOver() override;
    bool takeWholeDocument(const QString& no) override;

private:
    void ensureDocument();
    QString receiptNo_;
    bool wholeReceipt_ = false;
    QString filterWarehouse_;
    QString filterOperator_;
};

extern QPointer<TF_Cgth> F_Cgth;

} // namespace purchasing
