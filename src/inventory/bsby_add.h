#pragma once
// The loss/overflow goods picker "增加商品(商品报损)" / "增加商品(商品报溢)": the
// goods stocked in the document's warehouse, staged with quantity and note in
// the operator's staging lines, which stay between showings until confirmed,
// deleted or discarded. "确定(F5)" copies them onto the document at the
// goods' preset purchase price:
//
//     if (PickLossGoods({kind, warehouse, docNo}, this)) openLines();
#include "inventory/engine/bsby_posting.h"
#include "masterdata/stagedpicker.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QTreeWidget;

namespace inventory {

struct LossGoodsRequest {
    LossKind kind = LossKind::Loss;
    QString warehouseCode;
    QString docNo; // the document the staged lines are copied onto
    QString key;   // the loss or overflow window's number, the lines staged under it
};

// Shows the picker modally: the staged lines copied onto the document,
// nothing when it was left without copying.
std::optional<PickedLines> PickLossGoods(const LossGoodsRequest& request, QWidget* parent = nullptr);

class TF_Bsby_Add : public TStagedGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Bsby_Add(QWidget* parent = nullptr);

    // The picker's grids under their names in this window.
    DataGrid* cxGridView;       // "商品清单"
    QTreeWidget* DBTreeView;    // classes of "商品列表"
    DataGrid* cxGridGoods2View; // goods of the selected class
    DataGrid* cxGrid1View;      // staged lines

    LossGoodsRequest request;

protected:
    void FormActivate() override;
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
};

extern QPointer<TF_Bsby_Add> F_Bsby_Add;

} // namespace inventory
