#pragma once
// The lending goods picker "增加借货商品": the goods with a stock row in the
// lending warehouse, staged with their quantities in the operator's own
// scratch rows; "确定" copies the operator's staged goods onto the lending
// document and clears them, in one transaction. Another operator's staged
// goods are never shown, taken or cleared.
#include "masterdata/stagedpicker.h"

#include "daily/engine/namespace.h"

namespace daily {

struct LendingGoodsRequest {
    QString docNo;
    QString warehouseCode;
    QString key; // the lending window's number, the goods staged under it
};

class TF_Khjhgl_Jh_Add : public TStagedGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Jh_Add(QWidget* parent = nullptr);

    DataGrid* cxGridView;       // "商品清单"
    DataGrid* cxGridGoods2View; // goods of the selected class
    DataGrid* cxGrid1View;      // the staged goods
    LendingGoodsRequest request;

protected:
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
};

extern QPointer<TF_Khjhgl_Jh_Add> F_Khjhgl_Jh_Add;

// Shows the picker for the document (modal): the lines copied onto it.
std::optional<PickedLines> PickLendingGoods(const LendingGoodsRequest& request);

} // namespace daily
