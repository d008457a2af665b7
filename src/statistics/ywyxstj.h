#pragma once
// TF_Ywyxstj ("业务员销售统计"): the sales work of the staff. The first tab
// lists, for a period and a person, the sales, customer returns and customer
// receipts with the lines of the selected document, the goods sold with each
// item's history, and the sale and return lines with their margin; the
// second computes each person's performance and commission, as a table with
// a breakdown per customer or as a bar chart. The warehouse and kind of
// "查询" stay in force until it is confirmed again, also when the window is
// shown again; its customer holds until the window is shown again. The
// window starts from its request only.
#include "platform/forms.h"
#include "platform/statsframe.h"
#include "statistics/engine/ywyxstj_query.h"
#include "statistics/salespersonstats.h"

#include "statistics/engine/namespace.h"

class DataGrid;
class QComboBox;
class QLabel;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QueryChart;

namespace statistics {

class TF_Ywyxstj : public TForm {
    Q_OBJECT
public:
    explicit TF_Ywyxstj(QWidget* parent = nullptr);

    enum Tab { DetailTab, PerformanceTab };
    enum InnerTab { DocumentsView, GoodsView, LinesView };

    QTabWidget* cxPage;
    // 业务员销售明细.
    QPushButton *btn_Search1, *btn_ChaKan, *btn_Prin, *btn_Export, *btn_Exit;
    PeriodPair* period1;
    QComboBox* comUser;
    QPushButton* btnSearch1;
    QTabWidget* cxPage2;
    DataGrid *cxGrid1View, *cxGrid11View, *cxGrid2View, *cxGrid21View, *cxGrid3View;
    QLabel *Label4, *spxsmx;
    // 业务员业绩统计.
    QPushButton *btn_Chakan2, *btn_Prin2, *btn_Export2, *btn_Exit2;
    PeriodPair* period2;
    QComboBox* comUser1;
    QPushButton* btnSearch2;
    QRadioButton *rBg, *rTb;
    QStackedWidget* performanceViews;
    DataGrid *cxGrid4View, *cxGrid5View;
    QLabel* ywmx;
    QueryChart* DBChart_Tjh;

    // The next showing preselects the request's member of staff.
    void setRequest(const SalespersonStatsRequest& request) { request_ = request; }
    // The statistics of the inner tab of the first tab.
    void btnSearch1Click();
    // The performance and commission.
    void btnSearch2Click();
    void setYwyDetailList();
    void setYwyDetailList2();
    void setYwyDetailList3();
    void btn_Search1Click();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_Prin2Click();
    void btn_ExportClick();
    StaffSalesFilter filter() const;

protected:
    void FormActivate() override;

private:
    QWidget* buildDetailTab();
    void buildDetailViews();
    QWidget* buildPerformanceTab();
    void buildPerformanceViews();
    void enterTab(int tab);
    DataGrid* innerGrid() const;
    StatsTabs* tabs_;
    SalespersonStatsRequest request_;
    QString unmatchedStaff_; // a requested name no member of staff has
    QString customerCode_;   // picked in "查询"; dropped when the window is shown again
    HeldConditions<StaffSalesConditions> conditions_{ConditionLife::UntilConfirmed};
};

extern QPointer<TF_Ywyxstj> F_Ywyxstj;

} // namespace statistics
