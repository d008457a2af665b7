#pragma once
// The quotation register "报价管理": the prices quoted to customers ("我方报价")
// and by suppliers ("供货商报价"), each on its tab, found by period, partner
// text and goods text (customer side also by the advanced search's staff
// member and goods text, for one search); quotations added through the
// entry dialogs, their price changed, deleted, printed and exported. "销售(&Z)"
// turns the focused customer quotation into the first line of a new sale,
// "进货(&Z)" the focused supplier quotation into the first line of a new
// purchase receipt.
#include "daily/bjgl_cx.h"
#include "daily/engine/bjgl_query.h"
#include "platform/forms.h"
#include "platform/statsframe.h"

#include "daily/engine/namespace.h"

class DataGrid;
class QCheckBox;
class QMenu;
class QTabWidget;
namespace masterdata { class PartnerPanel; }

namespace daily {

class TF_Bjgl : public TForm {
    Q_OBJECT
public:
    explicit TF_Bjgl(QWidget* parent = nullptr);

    enum Tab { CustomerTab, SupplierTab };

    QTabWidget* cxPage;
    PeriodPair* period1; // tdate11, tdate12, btnMenu1
    PeriodPair* period2; // tdate21, tdate22, btnMenu2
    QLineEdit* tname1;
    QLineEdit* tsp1;
    QLineEdit* tname2;
    QLineEdit* tsp2;
    QPushButton* btnSearch1;
    QPushButton* btnSearch2;
    QPushButton* btn_Add;
    QPushButton* btn_Modi;
    QPushButton* btn_Dele;
    QPushButton* btn_ChaKan;
    QPushButton* btn_Prin;
    QPushButton* btn_Export;
    QPushButton* btn_Exit;
    QPushButton* btn_Add2;
    QPushButton* btn_Modi2;
    QPushButton* btn_Dele2;
    QPushButton* btn_Prin2;
    QPushButton* btn_Export2;
    QPushButton* btn_Exit2;
    DataGrid* cxGrid1View;
    DataGrid* cxGrid2View;
    PartnerPanel* RzPanelKh;
    PartnerPanel* RzPanel_Ghs;
    QCheckBox* chkKhAll;
    QCheckBox* chkGhsAll;
    QMenu* barPopupMenu;
    QMenu* barPopupMenu1;

    // The conditions the tab's next search runs with.
    QuoteFilter filterOf(int tab) const;
    void runTab(int tab);
    void btn_ChaKanClick();
    void applyConditions(const QuoteConditions& c);
    // The commands of a tab's buttons; the grid menus' items act on the tab shown.
    void addQuotations(int tab);
    void modifyPrice(int tab);
    void deleteQuotation(int tab);
    void print(int tab);
    void exportList(int tab);
    void saleFromQuotation();
    void purchaseFromQuotation();

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    QWidget* buildTab(int tab);
    void enterTab(int tab);
    int tab() const;
    DataGrid* gridOf(int tab) const;
    struct StaffAndGoods {
        QString staff, goods;
    };
    StatsTabs* tabs_;
    HeldConditions<StaffAndGoods> held_{ConditionLife::OneRun};
};

extern QPointer<TF_Bjgl> F_Bjgl;

} // namespace daily
