#pragma once
// TF_Spxsph ("商品销售排行"): goods ranked by what they sold over a period —
// all goods, the goods of a class, the customers of one goods item by type,
// region and name, goods-and-customer pairs, and the slow movers by their
// turnover. From the rankings goods go onto the purchase or return reference
// list. The first tab is prepared when the window is shown, every other tab
// each time it is entered.
#include "platform/forms.h"
#include "platform/statsframe.h"
#include "statistics/engine/spxsph_query.h"

#include "statistics/engine/namespace.h"

class DataGrid;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QTabWidget;
class QueryChart;

namespace masterdata { class GoodsClassTree; }

namespace statistics {

class TF_Spxsph : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxsph(QWidget* parent = nullptr);

    enum Tab { GoodsTab, ClassTab, DetailTab, CustomerTab, SlowTab };

    QTabWidget* cxPage;
    PeriodPair *period1, *period2, *period3, *period4, *period5;
    QLineEdit *tName1, *tName2, *tName3, *tName4, *tName5;
    QComboBox *comCk, *comCk2, *comCk5;
    QPushButton *btnSearch1, *btnSearch2, *btnSearch3, *btnSearch4, *btnSearch5;
    QTabWidget *cxPage1, *cxPage3, *cxPage4;
    DataGrid *cxGrid1View, *cxGrid2View, *cxGrid31View, *cxGrid32View, *cxGrid33View, *cxGrid4View, *cxGrid5View;
    ChartTab* cxTab12;
    QComboBox* comNr;
    QueryChart* DBChart4;
    QComboBox* comNr4;
    GoodsClassTree* DBTreeView;
    QLabel *g_sn, *g_name, *dw_name, *gg_name;
    QWidget* RzPanel_Goods;
    DataGrid* cxGridGoodsView;
    QMenu *barPopupMenu, *barPopupMenu2, *barPopupMenu4, *barPopupMenu5;

    // The ranking of the current tab (F2, the tabs' "查询(F2)", presets).
    void runTab(int tab);
    // The goods pick panel: shown and filtered by a tab's name edit; "确定"
    // puts the goods into the current tab and ranks.
    void showGoodsPanel(const QString& filter);
    void btnOkClick();
    // "该商品客户消费排行": the customers of the goods of the first ranking's row.
    void btnRKhxfClick();
    // Onto the purchase ("j") or return ("t") reference list: the goods of the
    // current tab's ranking row; the quantity is changed when already there.
    void addJth(const QString& kind);
    void printTab();
    void exportTab();
    DataGrid* currentGrid() const;

protected:
    void FormActivate() override;

private:
    void buildGoodsPanel();
    QWidget* buildGoodsTab();
    QWidget* buildClassTab();
    QWidget* buildDetailTab();
    QWidget* buildCustomerTab();
    QWidget* buildSlowTab();
    QLineEdit* nameEdit(int n, const QString& caption, QHBoxLayout* bar);
    QPushButton* searchButton(int n);
    // The warehouse box of a selection bar; a change runs the tab.
    QComboBox* warehouseBox(const QString& name, QHBoxLayout* bar);
    QList<QWidget*> toolButtons(int n, bool references);
    // The right-button menu of a list.
    QMenu* gridMenu(DataGrid* g, const QString& name, const QList<QPair<QString, std::function<void()>>>& items);
    QPair<QString, std::function<void()>> exportItem();
    void enterTab(int tab);
    RankingFilter filterOf(int tab) const;
    void setTab1Chart();
    void setTab4Chart();
    void showGoodsOf(const QString& goods);
    StatsTabs* tabs_;
    bool preparing_ = false;
    QString customerGoodsName_; // handed from the first tab to the fourth
};

extern QPointer<TF_Spxsph> F_Spxsph;

} // namespace statistics
