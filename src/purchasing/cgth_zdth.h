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
// Opened on its own (the main window), it fills the return window with the
// choice and shows it on top.
#include "platform/forms.h"
#include "platform/listreport.h"
#include "purchasing/cgth.h"

#include <QDate>
#include <QList>
#include <functional>
#include <optional>

#include "purchasing/engine/namespace.h"

class DataGrid;
class QDateEdit;
class QRadioButton;
class QStackedWidget;
class QLabel;
class QMenu;
class Query;
class QComboBox;

namespace purchasing {

struct PurchaseDocQuery;


// Previews the rows of `data` as a list report of the query windows
// (platform/listreport.h) with the period `from` … `to` and the footer (report
// markup). Nothing happens while `data` is closed.
void PreviewListReport(QWidget* parent, const QString& title, const QList<ListReportColumn>& columns,
                       const QString& footer, Query* data, const QDate& from, const QDate& to);

// What the search dialog "查找" gives back: a period, a supplier text as the
// keyword, and a warehouse and an operator (empty for all).
struct PurchaseDocSearch {
    QDate dateFrom, dateTo;
    QString supplierText;
    QString warehouseCode;
    QString operatorName;
};
// Shows the search dialog modally: the search confirmed with "查询(F5)",
// nothing when it was left.
std::optional<PurchaseDocSearch> AskPurchaseDocSearch(QWidget* parent = nullptr);


class TF_Cgth_Zdth_Search : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget* parent = nullptr);

    QLineEdit* tghs;
    QPushButton* btnGhs;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QComboBox* comCk;
    QComboBox* comAdmin;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnOKClick();
    // Opens the supplier list below the dialog.
    void btnGhsClick();
    std::optional<PurchaseDocSearch> result;

protected:
    void FormActivate() override;
};

extern QPointer<TF_Cgth_Zdth_Search> F_Cgth_Zdth_Search;

// The supplier list of the search dialog: the chosen supplier's name goes into
// the dialog's supplier field.
class TF_Cgth_Zdth_Search_GhsSele : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search_GhsSele(QWidget* parent = nullptr);

    QLineEdit* tkey;
    DataGrid* cxGridGhs;
    QPushButton* btnOK;
    QPushButton* btnModi;
    QPushButton* btnExit;

    void btnOKClick();
    void btnModiClick();
    // The name chosen with "确定(F5)", empty when the list was left.
    QString chosenName;

protected:
    void FormActivate() override;
};

extern QPointer<TF_Cgth_Zdth_Search_GhsSele> F_Cgth_Zdth_Search_GhsSele;

// For the return window: the receipt or receipt line chosen, nothing when the
// query was left.
// `keyword` (a supplier name) is searched for at once when given.
std::optional<ReturnFromReceipt> PickReceiptForReturn(QWidget* parent = nullptr, const QString& keyword = {});

class TF_Cgth_Zdth : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth(QWidget* parent = nullptr);

    QLineEdit* tchkKey;
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QPushButton* btnMenu;
    QPushButton* btnSearch2;
    QPushButton* btn_ChaZhao; // "详细查找"
    QRadioButton* rbHz; // "汇总表"
    QRadioButton* rbMx; // "明细表"
    QRadioButton* rbDj; // "单据表"
    QStackedWidget* panels;
    DataGrid* cxGrid2View; // receipts
    QLabel* ghsname;
    DataGrid* cxGrid3View; // lines of the receipt
    DataGrid* cxGrid4View; // goods summary
    QLabel* gname;
    DataGrid* cxGrid1View; // journal rows of the goods
    DataGrid* cxGrid5View; // journal detail
    QPushButton* btnChaKan;
    QPushButton* btnExit;
    QPushButton* btnPrint;
    QPushButton* btnZdth;
    QPushButton* btnExport;

    void btnSearch2Click();
    void setJhspList();
    void setGoodsList();
    void btnChaKanClick();
    void btnZdthClick();
    void btnRThClick();
    void exportShown();
    void btn_ChaZhaoClick();
    // Preview of the list report of the kind shown.
    void printList();
    void setPeriod(const QDate& from, const QDate& to);

    // Set by the opener before the window shows: true when the return window
    // opened it (the choice is then handed back in `result`).
    bool forReturnWindow = false;
    QString initialKeyword; // searched for when the window shows
    std::optional<ReturnFromReceipt> result;

protected:
    void FormActivate() override;

private:
    Query* Q(const char* name); // the window's own lists, by name
    PurchaseDocQuery query() const;
    QString currentReceiptNo() const;
    void handOver(const ReturnFromReceipt& from);
    bool printDirect_ = false;
    QString filterWarehouse_;
    QString filterOperator_;
};

extern QPointer<TF_Cgth_Zdth> F_Cgth_Zdth;

} // namespace purchasing
