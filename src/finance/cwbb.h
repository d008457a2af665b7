#pragma once
// Financial reports (TF_Cwbb, "财务报表管理"): partner balances with the
// documents behind them, the income statement of a period with its line
// detail, the balance sheet as of a day, and the pies and monthly charts; the
// four printed lists. The statements are built by finance/engine/cwbb_rules
// into the operator's scratch rows and shown from there.
#include "core/document.h"
#include "platform/forms.h"
#include "platform/listreport.h"

#include "finance/engine/namespace.h"

class DataGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QueryChart;

namespace finance {

class TF_Cwbb : public TForm {
    Q_OBJECT
public:
    explicit TF_Cwbb(QWidget* parent = nullptr);

    QPushButton *btn_Prin, *btn_Exit;
    QTabWidget* cxPage;
    QWidget *cxTab1, *cxTab2, *cxTab3, *cxTab4;
    // Partner balances.
    QLineEdit* tkey;
    QPushButton* btnSearch1;
    DataGrid* cxGrid11;
    QLabel* ysyfmx;
    QDateEdit *tdate11, *tdate12;
    QPushButton* btnMenu1;
    QComboBox* comGl;
    QPushButton *btnCx, *btnDy;
    DataGrid* cxGrid12;
    // Income statement.
    QDateEdit *tdate21, *tdate22;
    QPushButton *btnMenu2, *btnSearch2;
    DataGrid* cxGrid21;
    DataGrid* cxGrid22;
    // Balance sheet.
    QDateEdit* tdate31;
    QLabel* zcfzr;
    QPushButton* btnSearch3;
    DataGrid* cxGrid2;
    // Charts.
    QTreeWidget* xmTreeView;
    QueryChart* DBChart_Tjh;
    QWidget* RzPanel_Tjt;
    QSpinBox *nian1, *yue1, *nian2, *yue2;
    QPushButton* btnSearch4;
    QRadioButton *rZxt, *rQxt;
    QueryChart* DBChart1;

    void btnSearch1Click();
    void btnCxClick();
    void btnSearch2Click();
    // A line of the income statement: the entries behind it.
    void dispList();
    void btnSearch3Click();
    void btnSearch4Click();
    // A tree item of the charts tab chosen.
    void chartItemChosen(const QString& item);
    void setTjtChart();
    void btn_PrinClick();
    void btnDyClick();

    // The printed lists of the tabs, as the print buttons preview them.
    ListReport balanceReport() const;
    ListReport documentsReport() const;
    ListReport incomeReport() const;
    ListReport balanceSheetReport() const;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    void buildPartnerTab();
    void buildBusinessTab();
    void buildBalanceTab();
    void buildChartTab();
    void buildMonthlyChartPanel();
    void tabChanged(int index);
    void showPie(bool income);
    QString chartItem_;
    bool preparing_ = false;
    ScratchKey key_; // the statements' lines are kept under it
};

extern QPointer<TF_Cwbb> F_Cwbb;

// The one way into the financial reports: refuses an operator whose role has
// no right rcgl 10 ("您没有权限进行财务报表！"), otherwise shows the kept window
// modally. False when refused.
bool OpenFinancialReports(QWidget* parent);

} // namespace finance
