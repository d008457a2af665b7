#pragma once
// The purchase document query "采购单据查询": posted receipts of a period as
// documents with their lines, as a goods summary with its journal rows, or as
// movement-journal detail; reprint of a receipt, export of what is shown, and
// a return started from a receipt: the whole receipt ("整单退货") or one of its
// lines ("退货(&Z)").
//
// Opened by the return window, it hands the chosen receipt back and closes:
//
//     if (auto from = PickReceiptForReturn(this)) takeReceipt(*from);
//
// Opened on its own (the main window, the receipt window), it fills the return
// window with the choice and shows it on top.
#include "masterdata/partnersearch.h"
#include "platform/docsearch.h"
#include "platform/forms.h"
#include "purchasing/cgth.h"

#include <QDate>
#include <optional>

#include "purchasing/engine/namespace.h"

class DataGrid;
class DocQueryTab;
class QDateEdit;
class QRadioButton;
class QLabel;
class Query;

namespace purchasing {

struct PurchaseDocQuery;

// What the search dialog "查找" gives back: a period, a supplier text as the
// keyword, and a warehouse and an operator (empty for all).
using PurchaseDocSearch = DocSearch;
// Shows the search dialog modally: the search confirmed with "查询(F5)",
// nothing when it was left.
std::optional<PurchaseDocSearch> AskPurchaseDocSearch(QWidget* parent = nullptr);

class TF_Cgth_Zdth_Search : public TDocSearchDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget* parent = nullptr);
    QLineEdit* tghs; // the supplier text
};

extern QPointer<TF_Cgth_Zdth_Search> F_Cgth_Zdth_Search;

// The supplier list of the search dialog: the chosen supplier's name goes into
// the dialog's supplier field.
class TF_Cgth_Zdth_Search_GhsSele : public TPartnerSearchList {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search_GhsSele(QWidget* parent = nullptr);
    DataGrid* cxGridGhs;
};

extern QPointer<TF_Cgth_Zdth_Search_GhsSele> F_Cgth_Zdth_Search_GhsSele;

// How the query is opened: the keyword (a supplier name) searched for at once,
// and whether the return window asks for a receipt to return.
struct ReceiptQueryRequest {
    QString keyword;
    bool forReturnWindow = false;
};

// Shows the query modally. For the return window: the receipt or receipt line
// chosen, nothing when the query was left; otherwise a choice fills the return
// window and shows it, and nothing is given back.
std::optional<ReturnFromReceipt> ShowReceiptQuery(const ReceiptQueryRequest& request);

// For the return window: the receipt or receipt line chosen, nothing when the
// query was left. `keyword` (a supplier name) is searched for at once when given.
std::optional<ReturnFromReceipt> PickReceiptForReturn(QWidget* parent = nullptr, const QString& keyword = {});

class TF_Cgth_Zdth : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth(QWidget* parent = nullptr);

    DocQueryTab* queryTab;
    // The tab's controls under the window's names.
    QLineEdit* tchkKey;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QPushButton* btnSearch2;
    QRadioButton* rbHz; // "汇总表"
    QRadioButton* rbMx; // "明细表"
    QRadioButton* rbDj; // "单据表"
    DataGrid* cxGrid2View; // receipts
    DataGrid* cxGrid3View; // lines of the receipt
    DataGrid* cxGrid4View; // goods summary
    DataGrid* cxGrid1View; // journal rows of the goods
    DataGrid* cxGrid5View; // journal detail
    QPushButton* btnZdth;

    void btnSearch2Click();
    // Previews the receipt, or prints it at once.
    void showReceipt(const QString& no, bool direct);
    void btnZdthClick();
    void btnRThClick();
    void btn_ChaZhaoClick();
    void setPeriod(const QDate& from, const QDate& to);

    std::optional<ReturnFromReceipt> run(const ReceiptQueryRequest& request);

protected:
    void FormActivate() override;

private:
    void buildColumns();
    void buildListReports();
    PurchaseDocQuery query() const;
    void handOver(const ReturnFromReceipt& from);
    ReceiptQueryRequest request_;
    std::optional<ReturnFromReceipt> result_;
    QString filterWarehouse_;
    QString filterOperator_;
};

extern QPointer<TF_Cgth_Zdth> F_Cgth_Zdth;

} // namespace purchasing
