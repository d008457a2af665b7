#pragma once
// TF_Yyfx ("营业分析"): the firm's business at a glance. The overview of a
// period (optionally one warehouse) with the links to the detailed windows,
// the daily figures and the monthly stock summary, each as a table or a bar
// chart, printed and exported. The window only reads.
#include "platform/forms.h"
#include "platform/statsframe.h"
#include "statistics/engine/yyfx_query.h"

#include <QHash>

#include "statistics/engine/namespace.h"

class DataGrid;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QueryChart;
class Report;

namespace statistics {

class TF_Yyfx : public TForm {
    Q_OBJECT
public:
    explicit TF_Yyfx(QWidget* parent = nullptr);

    enum Tab { OverviewTab, DailyTab, MonthlyTab };

    QTabWidget* cxPage;
    // 综合分析.
    PeriodPair* period1;
    QComboBox* comCk;
    QPushButton *btnSearch1, *btnSearch11, *btn_Prin, *btn_Exit;
    QFrame* RzPanel_Fx;
    // 按日分析.
    PeriodPair* period2;
    QPushButton *btnSearch2, *btn_Prin2, *btn_Export2, *btn_Exit2;
    QRadioButton *rBg2, *rTb2;
    QWidget *RzPanel_RBg, *RzPanel_RTb;
    DataGrid* cxGrid1View;
    QueryChart* DBChart_Tjh;
    QComboBox* comNr;
    QMenu* barPopupMenu;
    // 按月分析.
    QSpinBox *nian1, *yue1, *nian2, *yue2;
    QPushButton *btnSearch3, *btn_Prin3, *btn_Export3, *btn_Exit3;
    QRadioButton *rBg3, *rTb3;
    QWidget *RzPanel_YBg, *RzPanel_YTb;
    DataGrid* cxGrid2View;
    QueryChart* DBChart3;
    QComboBox* comNr3;

    // The overview's label of that name (cgds … xsmll, date1 … week).
    QLabel* figure(const QString& name) const;

    void btnSearch1Click();
    void btnSearch11Click();
    void btnSearch2Click();
    void btnSearch3Click();
    // The three printed forms, filled as the previews show them.
    void loadOverviewReport(Report& r) const;
    void loadDailyReport(Report& r) const;
    void loadMonthlyReport(Report& r) const;
    void btn_PrinClick();
    void btn_Prin2Click();
    void btn_Prin3Click();
    void btn_Export2Click();

protected:
    void FormActivate() override;

private:
    QWidget* buildOverviewTab();
    QWidget* buildDailyTab();
    QWidget* buildMonthlyTab();
    void enterTab(int tab);
    void runTab(int tab);
    void showDailyChart(bool chart);
    void showMonthlyChart(bool chart);
    void setTab2Chart();
    void setTab3Chart();
    StatsTabs* tabs_;
    QHash<QString, QLabel*> figures_;
};

extern QPointer<TF_Yyfx> F_Yyfx;

} // namespace statistics
