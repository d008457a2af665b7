#pragma once
// TF_Kccx ("当前库存查询"): the current stock per warehouse or over all
// warehouses (tab 1), the period figures of every document family per goods
// item (tab 2) and the goods browser by class (tab 3).
#include "inventory/engine/kccx_rules.h"
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
namespace masterdata { class GoodsClassTree; }
class QCheckBox;
class QComboBox;
class QDateEdit;
class QTabWidget;

namespace inventory {

class ClassPanel;

class TF_Kccx : public TForm {
    Q_OBJECT
public:
    explicit TF_Kccx(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    // Tab 1.
    QComboBox* comCk;
    QLineEdit* tsplb;
    ClassPanel* RzPanel_GClass;
    QLineEdit* tkey;
    QCheckBox *chk0, *chkJy;
    QPushButton *btnCx1, *btn_All, *btn_Xgjj, *btn_Jhck, *btn_Thck, *btn_Cz, *btn_Ckmx, *btn_Cfkb, *btn_Prin,
        *btn_Export, *btn_Exit;
    DataGrid* cxGrid1View;
    // Tab 2.
    QDateEdit *tdate1, *tdate2;
    QPushButton* btnMenu;
    QLineEdit* tName;
    QPushButton *btnSearch1, *btnCkmx1, *btnPrin1, *btnExport1, *btnExit1;
    DataGrid* cxGrid2View;
    // Tab 3.
    QLineEdit* tlb;
    QLineEdit* tbm;
    QCheckBox* chkDisp;
    GoodsClassTree* DBTreeView;
    DataGrid* cxGrid3View;

    StockFilter filter() const;
    void btnCx1Click();
    void btnAllClick();
    void btnXgjjClick();
    void btnCzClick();
    // Movement history of the selected goods item of the grid.
    void showHistory(DataGrid* grid);
    void openSplitBundle(bool bundle);
    void addReference(const QString& kind);
    void addAlarmReference();
    void btnPrinClick();
    void btnSearch1Click();
    void btnPrin1Click();
    void loadGoodsBrowser();
    void copySelected(const QString& field);

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QWidget* buildStockTab();
    void buildStockGrid(QWidget* page1);
    QWidget* buildPeriodTab();
    QWidget* buildBrowserTab();
    // While the tab is current (the keys of its buttons).
    std::function<bool()> onTab(int index) const;
    void tabChanged(int index);
    bool hasRow(DataGrid* grid) const;
    bool loading_ = false;
};
extern QPointer<TF_Kccx> F_Kccx;

} // namespace inventory
