#pragma once
// The formula screen "产品配料": the finished and semi-finished products
// (all, or one kind) with the formula of the selected one below. Products are
// added, changed and deleted through the product editors; a formula's
// materials are added in the content window TF_Cppl_Add2 and changed or
// deleted here. Every change is stored at once.
#include "platform/forms.h"

#include "production/engine/namespace.h"

class DataGrid;
class QLabel;
class QRadioButton;
class Query;
class Report;

namespace production {

class TF_Cppl : public TForm {
    Q_OBJECT
public:
    explicit TF_Cppl(QWidget* parent = nullptr);

    QLineEdit* tkey;          // "商品编号或名称："
    QPushButton* btnCx1;      // "查询(F2)"
    QRadioButton* rbAll;      // "全部产品"
    QRadioButton* rbFinished; // "成品"
    QRadioButton* rbSemi;     // "半成品"
    DataGrid* cxGridGoods;    // the products (Q_Plxx)
    QPushButton *btnAdd, *btnModi, *btnDel, *btnPrint, *btnExport, *btnExit;
    QLabel* lGoods;           // "… 的配料信息"
    DataGrid* cxGridPl;       // the selected product's formula (Q_Plxx1)
    QPushButton *btnPlAdd, *btnPlModi, *btnPlDel;

    Query* Q_Plxx;
    Query* Q_Plxx1;

    void btnCx1Click();
    void setPlxxDetail();
    void btnPlAddClick();
    void btnPlModiClick();
    void btnPlDelClick();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnPrintClick();
    // The printed formula of the selected product.
    void loadFormulaReport(Report& r) const;

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    // Searches with the radio button checked.
    void searchKind(QRadioButton* rb);
};

extern QPointer<TF_Cppl> F_Cppl;

} // namespace production
