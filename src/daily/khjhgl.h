#pragma once
// The lending register "客户借货管理": the lent lines by line, per customer
// and per goods with their return history; it starts the lending document,
// the return and the conversion of a lent line, previews a lending form and
// prints three lists.
//
// Conditions: the customer picked (panel, conditions dialog, a return or a
// conversion) restricts every tab until the next pick, "查询全部客户", a
// dialog or the register's activation; the dialog's handler and warehouse
// hold until the next search of the first tab (the other tabs use them
// without using them up); its "显示已还货数据" holds until the next dialog or
// activation.
#include "daily/khjhgl_cx.h"
#include "platform/forms.h"
#include "platform/statsframe.h"

#include "daily/engine/namespace.h"

class DataGrid;
class QCheckBox;
class QMenu;
class QTabWidget;
namespace masterdata { class PartnerPanel; }

namespace daily {

struct LentLineFilter;
struct LentLineRequest;

class TF_Khjhgl : public TForm {
    Q_OBJECT
public:
    explicit TF_Khjhgl(QWidget* parent = nullptr);

    enum Tab { LinesTab, CustomersTab, GoodsTab };

    QTabWidget* cxPage;
    PeriodPair* period1;
    PeriodPair* period2;
    PeriodPair* period3;
    QLineEdit* tKhName1;
    QLineEdit* tKhName2;
    QLineEdit* tKhName3;
    QPushButton* btnSearch1;
    QPushButton* btnSearch2;
    QPushButton* btnSearch3;
    QPushButton* btn_Khjh;
    QPushButton* btn_ChaKan;
    QPushButton* btn_Prin;
    QPushButton* btn_Khhh;
    QPushButton* btn_Jzxs;
    QPushButton* btn_Gjcx;
    QPushButton* btn_Exit;
    QPushButton* btnChaKan1;
    QPushButton* btn_Prin1;
    QPushButton* btn_Search1;
    QPushButton* btn_Exit1;
    QPushButton* btnChakan2;
    QPushButton* btn_Prin3;
    QPushButton* btn_Search3;
    QPushButton* btn_Exit3;
    QLabel* sphhmx;
    QLabel* gname;
    QLabel* gname3;
    DataGrid* cxGrid11View;
    DataGrid* cxGrid12View;
    DataGrid* cxGrid21View;
    DataGrid* cxGrid22View;
    DataGrid* cxGrid31View;
    DataGrid* cxGrid32View;
    QMenu* barPopupMenu;
    QMenu* PopupMenu_Prin;
    QMenu* PopupMenu_PrinSP;
    QWidget* RzPanel_Kh;
    PartnerPanel* khPanel;
    QCheckBox* chkKhAll;

    QString customerCode() const { return customerCode_; }
    // The filter a tab's search runs with.
    LentLineFilter filterOf(int tab) const;

    void runTab(int tab);
    void showReturns();
    void showCustomerLines();
    void showGoodsLines();
    void btn_KhjhClick();
    void btn_KhhhClick();
    void btn_JzxsClick();
    // The conditions dialog, its conditions applied to the current tab.
    void btn_GjcxClick();
    void applyConditions(const LendingConditions& c);
    void chkKhAllClick();
    void takeCustomer(const QString& code, const QString& name);
    void previewDocument();
    void printLines(DataGrid* grid, PeriodPair* period);
    void printCustomers();
    void printGoods();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void FormActivate() override;
    void FormClose() override;

private:
    QWidget* buildLinesTab();
    QWidget* buildCustomersTab();
    QWidget* buildGoodsTab();
    void enterTab(int tab);
    DataGrid* currentLinesGrid() const;
    LentLineRequest currentLine() const;

    struct HandlerAndWarehouse {
        QString handler, warehouse;
    };
    StatsTabs* tabs_;
    QString customerCode_;
    HeldConditions<HandlerAndWarehouse> held_{ConditionLife::OneRun};
    bool includeSettled_ = false;
};

extern QPointer<TF_Khjhgl> F_Khjhgl;

} // namespace daily
