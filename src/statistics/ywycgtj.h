#pragma once
// TF_Ywycgtj ("业务员采购统计"): the purchasing work of the staff — the
// receipts, returns and supplier payments each person handled in a period
// with the lines of the selected document, the purchase and return lines, and
// a summary per goods item. The conditions of "查找" stay in force until it
// is confirmed again, also when the window is shown again; its supplier holds
// until the tab changes. The window starts from its request only.
#include "platform/forms.h"
#include "platform/statsframe.h"
#include "statistics/engine/ywycgtj_query.h"
#include "statistics/salespersonstats.h"

#include "statistics/engine/namespace.h"

class DataGrid;
class QComboBox;
class QLabel;
class QTabWidget;

namespace statistics {

class TF_Ywycgtj : public TForm {
    Q_OBJECT
public:
    explicit TF_Ywycgtj(QWidget* parent = nullptr);

    enum Tab { DocumentsTab, JournalTab, GoodsTab };

    QPushButton *btn_Search1, *btn_ChaKan, *btn_Prin, *btn_Export, *btn_Exit;
    PeriodPair* period;
    QComboBox* comUser;
    QPushButton* btnSearch1;
    QTabWidget* cxPage;
    DataGrid *cxGrid1View, *cxGrid11View, *cxGrid2View, *cxGrid3View;
    QLabel* Label4;

    // The next showing preselects the request's member of staff.
    void setRequest(const SalespersonStatsRequest& request) { request_ = request; }
    void btnSearch1Click();
    void btn_Search1Click();
    // The lines of the current document row.
    void setYwyDetailList();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    StaffPurchaseFilter filter() const;

protected:
    void FormActivate() override;

private:
    void runTab(int tab);
    DataGrid* currentGrid() const;
    StatsTabs* tabs_;
    SalespersonStatsRequest request_;
    QString unmatchedStaff_; // a requested name no member of staff has
    QString supplierCode_;   // picked in "查找"; dropped by a change of tab
    HeldConditions<StaffPurchaseConditions> conditions_{ConditionLife::UntilConfirmed};
};

extern QPointer<TF_Ywycgtj> F_Ywycgtj;

} // namespace statistics
