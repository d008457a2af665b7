#pragma once
// The production query "生产加工查询": what posted processing orders,
// production in and return and department requisitions and returns contain,
// per document, per goods and per department over a period, on five tabs. From
// it single documents are previewed, lists printed and exported, a product
// line's scrap set ("产品报废" dialog TF_Cpjg_Bf), and processing orders and
// production documents deleted with their stock moves taken back.
#include "platform/forms.h"
#include "production/engine/cpjgcx_query.h"

#include "production/engine/namespace.h"

class DocQueryTab;
class QComboBox;
class QTabWidget;

namespace production {

struct CpjgcxTabPlan;

class TF_Cpjgcx : public TForm {
    Q_OBJECT
public:
    explicit TF_Cpjgcx(QWidget* parent = nullptr);

    QTabWidget* cxPage;
    // 生产产品查询, 配料信息查询, 部门加工统计, 生产入库统计, 部门领用统计.
    DocQueryTab *cxTab1, *cxTab2, *cxTab3, *cxTab4, *cxTab5;
    QLineEdit *tKey, *tKey2, *tkey3, *tkey5;
    QLabel* lKey4; // "单据编号信息：" or "商品名称编号：" by the view of tab 4
    QComboBox *comDept, *comDeptcx, *comDept5;
    QPushButton *btn_All, *btn_All2, *btn_Bf, *btn_Dele, *btn_Dele4;
    QMenu *filterMenu4, *filterMenu5;

    // The kind filters of tabs 4 ("1", "-1") and 5 ("LY", "LT"); empty: all.
    QString ProductionKindFilter, RequisitionKindFilter;

    // "全部": the period from 2010-01-01 to today over every keyword.
    void btnAllClick(DocQueryTab* tab);
    // "产品报废" on the focused product line of the document view of tab 1.
    void btn_BfClick();
    // "删除单据" of tab 1: the processing order of the focused product line.
    void btn_DeleClick();
    // "删除单据" of tab 4: the focused production in or return.
    void btn_Dele4Click();
    void setProductionKindFilter(const QString& kind);
    void setRequisitionKindFilter(const QString& kind);
    // Previews the posted document from its report ("JG", "SC", "ST", "LY", "LT").
    void previewDocument(const QString& docNo);
    // The restriction a tab's lists run under.
    ProductionQuery queryOf(const DocQueryTab* tab) const;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // A tab from its plan: controls, statements, columns and list reports.
    void buildTab(const CpjgcxTabPlan& plan);
    // Sets the kind filter of tab 4 or 5 and runs its query again.
    void setKindFilter(DocQueryTab* tab, const QString& kind);
    void pageChanged(int index);
    // Runs the tab's query again and puts the focus back on the row it was on.
    void requery(DocQueryTab* tab);
    bool preparing_ = false;
};

extern QPointer<TF_Cpjgcx> F_Cpjgcx;

} // namespace production
