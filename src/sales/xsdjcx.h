#pragma once
// The sales document query "销售单据查询": posted sales of a period as
// documents with their lines, as a goods summary with the movements of the
// focused goods, as journal detail with profit, and as a daily chart. From it
// a sale is viewed and printed ("report/spxs.fr3"), lists are exported, and
// returns start: the whole sale ("整单退货") or one line ("退货(&Z)").
//
// Opened for the customer return window (a request with `take`), a return
// goes into that window and the query closes; opened from anywhere else, the
// return window is filled and opened.
#include "platform/forms.h"
#include "sales/xsth_openers.h"
#include "sales/engine/xsth_query.h"

#include <optional>

#include "sales/engine/namespace.h"

class DataGrid;
class DocQueryTab;
class QDateEdit;
class QRadioButton;
class QStackedWidget;
class QueryChart;
class QFrame;
class QMenu;

namespace sales {

class TF_Xsdjcx : public TForm {
    Q_OBJECT
public:
    explicit TF_Xsdjcx(QWidget* parent = nullptr);

    DocQueryTab* queryTab;
    // The tab's controls under the window's names.
    QDateEdit* tdate1;
    QDateEdit* tdate2;
    QLineEdit* tchkKey;
    QPushButton* btnSearch2;
    QRadioButton* rDjb;
    QRadioButton* rHzb;
    QRadioButton* rMxb;
    QRadioButton* rTjt;
    QStackedWidget* panels;
    DataGrid* cxGrid2; // documents
    QLabel* ghsname;
    DataGrid* cxGrid3; // lines of the document
    DataGrid* cxGrid4; // goods summary
    QLabel* gname;
    DataGrid* cxGrid1; // journal rows of the goods
    DataGrid* cxGrid5; // detail
    QueryChart* DBChart_Tjh;
    QComboBox* comNr;
    QFrame* RzPanel_Goods;
    DataGrid* cxGrid6; // goods of the chart
    QPushButton* btn_Prin;
    QPushButton* btn_Export;

    void btnSearch2Click();
    // "详细查找": the advanced search's period and filters over the current view.
    void btn_ChaZhaoClick();
    // Views (or, with `direct`, prints without a dialog) the focused sale.
    void viewDocument(bool direct = false);
    // "打印": the documents view's popup; the summary's or the detail's list at once.
    void btnPrinClick();
    // The list report of the view shown over its upper list, with the period.
    void printList();
    // What "导出" offers in the view shown (DocQueryTab::exportChoices).
    QList<QPair<QString, DataGrid*>> exportChoices() const;
    void btnZdthClick();
    void btnRThClick();

    // Shows the query modally over the request's keyword; a return chosen goes
    // to its `take` (without one, into the return window). Gives back the
    // return `take` took.
    std::optional<ReturnFromSale> run(const SaleForReturnRequest& request);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void buildColumns();
    void buildChart();
    void buildListReports();
    bool returnIntoWindow(const ReturnFromSale& from);
    std::optional<SalesDocQuery> searched_; // the advanced search, for the one query it runs
    SalesDocQuery shown_;                   // the filters of the lists shown
    SaleForReturnRequest request_;
    std::optional<ReturnFromSale> taken_;
};

extern QPointer<TF_Xsdjcx> F_Xsdjcx;

// Shows the sales document query modally over the request's keyword; a
// return chosen goes to the request's `take` (without one, into the return
// window, which opens). The return `take` took, nothing otherwise.
std::optional<ReturnFromSale> ShowSalesQuery(const SaleForReturnRequest& request);

// The sales document query is on screen: the customer return takes a sale
// through it and must not open it a second time.
bool SalesQueryOnScreen();

} // namespace sales
