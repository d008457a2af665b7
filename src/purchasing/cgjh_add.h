#pragma once
// The purchase goods picker "增加商品(采购进货)": search goods, collect several
// with price and quantity in the operator's staging list. "确定" hands them to
// the opener, which moves the staging lines into its receipt (the open one or
// the waiting one selected on the receipt window's second tab):
//
//     if (PickPurchaseGoods({warehouse, supplier}, this)) MoveStagingToReceipt(docNo());
#include "masterdata/stagedpicker.h"
#include "purchasing/cgjh_sele.h"

#include "purchasing/engine/namespace.h"

class DataGrid;
class QCheckBox;
class Query;

namespace purchasing {

struct PurchaseGoodsRequest {
    QString warehouseCode; // the stock listed and shown in the line dialog
    QString supplierCode;  // the "供货商" filter and the quotations listed
    QString key;           // the receipt window's number, the goods staged under it
};

// Shows the picker modally: the staging lines the user confirmed with "确定"
// (the opener then takes them); nothing when the picker was left, the staging
// lines then dropped.
std::optional<PickedLines> PickPurchaseGoods(const PurchaseGoodsRequest& request, QWidget* parent = nullptr);

class TF_Cgjh_Add : public TStagedGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget* parent = nullptr);

    QPushButton* btnAddSel; // the picker's "加入所选商品" (F8)
    QPushButton* btnNewGoods;
    QCheckBox* chkCk;
    QCheckBox* chkGhs;
    DataGrid* cxGridGoods;  // "商品清单"
    DataGrid* cxGridClass;  // "商品列表"
    DataGrid* cxGridRecent; // "最近进货"
    DataGrid* cxGridSel;    // staging lines (Q_Tempspxf)
    QAction* actSortByCount;

    void btnNewGoodsClick();

    // Set by PickPurchaseGoods before the picker shows.
    PurchaseGoodsRequest request;

protected:
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
    void FormActivate() override;

private:
    // Opens the line dialog for the goods and stages the line it gives back.
    void addStagingLine(const QString& goodsCode, PurchaseLineRequest::Stock stock);
    int recentRows_ = 20;   // purchase journal rows the recent list counts
    bool recentBuilt_ = false;
};

extern QPointer<TF_Cgjh_Add> F_Cgjh_Add;

} // namespace purchasing
