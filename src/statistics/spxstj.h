#pragma once
// TF_Spxstj ("商品销售统计"): what was sold, and with what profit, over a
// period, net of customer returns — per line, per goods, per goods class with
// its chart, per supplier of the goods against what was bought from it, and
// per customer with the customer's lines, goods and goods chart. The
// conditions of "过滤" and of the two "高级查询" stay in force until they are
// confirmed again, also when the window is shown again; the customer chosen
// on the customer tab also restricts the first tab until the window is shown
// again or "过滤" is opened.
#include "platform/forms.h"
#include "platform/statsframe.h"
#include "statistics/engine/spxstj_query.h"
#include "statistics/spxstj_ghs.h"

#include "statistics/engine/namespace.h"

class DataGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QueryChart;

namespace inventory { class ClassPanel; }
namespace masterdata { class PartnerPanel; }

namespace statistics {

class TF_Spxstj : public TForm {
    Q_OBJECT
public:
    explicit TF_Spxstj(QWidget* parent = nullptr);

    enum Tab { GoodsTab, SupplierTab, CustomerTab };
    enum SubTab { LinesView, GoodsView, ClassView, ChartView };

    QTabWidget* cxPage;
    // 商品销售统计表.
    QPushButton *btn_Search1, *btn_Fx, *btn_ChaKan, *btn_Export, *btn_Prin, *btn_Exit;
    PeriodPair* period1;
    QLineEdit* tName;
    QLineEdit* tsplb1;
    QComboBox* comCk;
    QPushButton* btnSearch1;
    QTabWidget* cxPage2;
    DataGrid *cxGrid1View, *cxGrid2View, *cxGrid3View;
    ChartTab* cxTab24;
    // 按供货商统计.
    QPushButton *btn_ChaKan2, *btn_Export2, *btn_Prin2, *btn_Exit2;
    PeriodPair* period2;
    QLineEdit* tghs;
    QPushButton* btnSearch;
    QCheckBox* chkGhsAll;
    PartnerPanel* RzPanel_Ghs;
    QLineEdit* tsplb2;
    QPushButton *btnSearch2, *btnGjcx;
    DataGrid *cxGrid21View, *cxGrid22View;
    QLabel* ghsname;
    // 按客户统计.
    QPushButton *btn_ChaKan3, *btn_Fx3, *btn_Export3, *btn_Prin3, *btn_Exit3;
    PeriodPair* period3;
    QLineEdit* tkh;
    QPushButton* btnSearch_3;
    QCheckBox* chkKhAll;
    PartnerPanel* RzPanel_Kh;
    QLineEdit* tsplb3;
    QPushButton *btnSearch3, *btnGjcx3;
    DataGrid *cxGrid31View, *cxGrid32View, *cxGrid33View;
    QLabel* khxssp;
    QRadioButton *rMxb, *rHzb, *rTjt;
    QStackedWidget* customerViews;
    QComboBox* comNr;
    QueryChart* DBChart61;
    ClassPanel *RzPanel_GClass1, *RzPanel_GClass2, *RzPanel_GClass3;
    QMenu *barPopupMenu, *barPopupMenu2;

    // The statistics of a main tab (its "查询(F2)", a preset, a pick).
    void runTab(int tab);
    // "过滤": the conditions of the first tab.
    void btn_Search1Click();
    // "高级查询" of the supplier or customer tab.
    void btnGjcxClick(bool suppliers);
    // The lines of the supplier / the lines, goods or chart of the customer
    // of the current upper row.
    void setDjList();
    void setSubList();
    // "单品分析" on the goods of the visible list's current row.
    void btn_FxClick();
    // "查看单据" on the current row of the visible lines.
    void btn_ChaKanClick();
    void btn_PrinClick();
    void btn_ExportClick();
    DataGrid* visibleGrid() const;

    SalesStatsFilter firstTabFilter() const;
    PartnerStatsFilter partnerFilter(int tab) const;
    const SalesStatsConditions& heldConditions() const { return conditions_.current(); }

protected:
    void FormActivate() override;

private:
    void buildMenus();
    QWidget* buildGoodsTab();
    void buildGoodsViews();
    QWidget* buildSupplierTab();
    QWidget* buildCustomerTab();
    void buildCustomerViews();
    QPushButton* searchButton(const QString& name, int tab);
    // A goods class edit with its class panel, whose pick runs the tab.
    QLineEdit* classEdit(const QString& name, int tab, ClassPanel*& panel);
    // The partner edit, its "查询全部…" box and its panel working together:
    // typing searches the panel, a pick or the box runs the tab. Returns the
    // edit's picker button.
    QPushButton* connectPartnerPick(QLineEdit* edit, QCheckBox* all, PartnerPanel* panel, QString& pick,
                                    const QString& allText, int tab, const QString& buttonName);
    void enterTab(int tab);
    void setChartValue();
    void setKhChartValue();
    DataGrid* visibleLines() const;
    StatsTabs* tabs_;
    bool preparing_ = false;
    HeldConditions<SalesStatsConditions> conditions_{ConditionLife::UntilConfirmed};
    PartnerChoice customer_;  // the first tab's and the customer tab's customer
    QString supplierPick_;    // the supplier picked on the supplier tab
    QString customerPick_;    // the customer picked on the customer tab
    RegionAndType region_;    // the supplier and customer tabs share it
};

extern QPointer<TF_Spxstj> F_Spxstj;

} // namespace statistics
