#pragma once
// The purchase goods picker "增加商品(采购进货)": search goods, collect several
// with price and quantity in the operator's staging list. "确定" hands them to
// the opener, which moves the staging lines into its receipt (the open one or
// the waiting one selected on the receipt window's second tab):
//
//     if (PickPurchaseGoods({warehouse, supplier}, this)) MoveStagingToReceipt(docNo());
#include "platform/forms.h"
#include "purchasing/cgjh_sele.h"

#include "purchasing/engine/namespace.h"

class DataGrid;
class QCheckBox;
class QTabWidget;
class QTreeWidget;
class Query;

namespace purchasing {

struct PurchaseGoodsRequest {
    QString warehouseCode; // the stock listed and shown in the line dialog
    QString supplierCode;  // the "供货商" filter and the quotations listed
};

// Shows the picker modally: true when the user confirmed the staging lines
// with "确定" (the opener then takes them); false when the picker was left,
// the staging lines then dropped.
bool PickPurchaseGoods(const PurchaseGoodsRequest& request, QWidget* parent = nullptr);

class TF_Cgjh_Add : public TForm {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget* parent = nullptr);

    QLineEdit* tkey;
    QPushButton* btnAddSel;
    QPushButton* btnNewGoods;
    QCheckBox* chkCk;
    QCheckBox* chkGhs;
    QTabWidget* cxPage;
    DataGrid* cxGridGoods;  // "商品清单"
    QTreeWidget* classTree; // "分类列表"
    DataGrid* cxGridClass;  // "商品列表"
    DataGrid* cxGridRecent; // "最近进货"
    DataGrid* cxGridSel;    // staging lines (Q_Tempspxf)
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnModi;
    QPushButton* btnDel;
    QAction* actSortByCount;

    // The list of the active tab, reopened with the filters.
    void openGoods();
    void openStaging();
    void btnAddSelClick();
    void btnNewGoodsClick();
    void btnModiClick();
    void btnDelClick();
    void deleteAll();
    void btnOKClick();
    void filterGoods(const QString& text);

    // Set by PickPurchaseGoods before the picker shows; `confirmed` read after
    // it closed.
    PurchaseGoodsRequest request;
    bool confirmed = false;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    // Opens the line dialog for the goods and stages the line it gives back.
    void addStagingLine(const QString& goodsCode, PurchaseLineRequest::Stock stock);
    DataGrid* activeGrid() const;
    void fillClassTree();
    void openRecent(int rows);
    QString selectedClassSn_;
    bool recentBuilt_ = false;
    bool closingAfterOk_ = false;
};

extern QPointer<TF_Cgjh_Add> F_Cgjh_Add;

} // namespace purchasing
