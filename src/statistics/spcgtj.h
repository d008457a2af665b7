#pragma once
// TF_Spcgtj ("商品采购统计"): what the firm bought over a period, net of
// purchase returns — every journal line, a summary per goods item, a summary
// per goods class and a chart of the purchase amount by class. The
// conditions of "高级查找" apply to the run that follows the dialog only.
#include "platform/forms.h"
#include "platform/listreport.h"
#include "platform/statsframe.h"
#include "statistics/engine/spcgtj_query.h"

#include "statistics/engine/namespace.h"

class DataGrid;
class QTabWidget;

namespace inventory { class ClassPanel; }

namespace statistics {

class TF_Spcgtj : public TForm {
    Q_OBJECT
public:
    explicit TF_Spcgtj(QWidget* parent = nullptr);

    QPushButton *btn_Search1, *btn_ChaKan, *btn_Prin, *btn_Export, *btn_Exit;
    PeriodPair* period;
    QLineEdit* tsplb;
    QLineEdit* tName;
    QPushButton* btnSearch1;
    ClassPanel* RzPanel_GClass;
    QTabWidget* cxPage;
    DataGrid* cxGrid1View;
    DataGrid* cxGrid2View;
    DataGrid* cxGrid3View;
    ChartTab* cxTab4;

    // The statistics of the current tab (F2, "统计(F2)", a preset, a class pick).
    void btnSearch1Click();
    // "高级查找" on the detail and summary tabs.
    void btn_Search1Click();
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    // What the statistics read: period, class, keyword and the held conditions.
    PurchaseStatsFilter filter() const;

protected:
    void FormActivate() override;

private:
    void runTab(int tab);
    DataGrid* currentGrid() const;
    StatsTabs* tabs_;
    HeldConditions<PurchaseStatsConditions> conditions_{ConditionLife::OneRun};
};

extern QPointer<TF_Spcgtj> F_Spcgtj;

// The purchases per goods item ("商品采购汇总表"): the grid's columns with
// their footers, and the printed list.
void AddPurchaseGoodsColumns(DataGrid* g);
ListReport PurchaseGoodsReport();

} // namespace statistics
