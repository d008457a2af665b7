#pragma once
// The production goods picker "添加商品": usable goods with their total stock,
// most purchased first, staged for the operator through the production line
// dialog at their average purchase price; "确定(F5)" copies the staged goods
// onto the production-in or production-return document being entered, or
// onto a waiting production-in document:
//
//     if (PickProductionGoods({kind, ProductionTarget::Entry, docNo}, this)) openLines();
#include "masterdata/stagedpicker.h"
#include "production/engine/scrk_posting.h"
#include "production/engine/scrk_rules.h"

#include "production/engine/namespace.h"

class DataGrid;
class QTreeWidget;

namespace production {

struct ProductionPickRequest {
    ProductionKind kind = ProductionKind::In;
    ProductionTarget target = ProductionTarget::Entry;
    QString docNo; // the document the staged goods become lines of
};

// Shows the picker modally: the lines copied, nothing when it was left without copying.
std::optional<PickedLines> PickProductionGoods(const ProductionPickRequest& request, QWidget* parent = nullptr);

// The goods lists of the production and department pickers.
void ProductionGoodsColumns(DataGrid* g);
// The staged lines of both pickers.
void ProductionStagedColumns(DataGrid* g);
// The operator's staged lines, newest first.
SqlText ProductionStagedSql();
// The shape the two pickers share.
StagedPickerShape ProductionPickerShape();

class TF_Scrk_Add : public TStagedGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Scrk_Add(QWidget* parent = nullptr);

    DataGrid* cxGridView;       // "商品清单"
    QTreeWidget* DBTreeView;    // classes of "商品列表"
    DataGrid* cxGridGoods2View; // goods of the selected class
    DataGrid* cxGrid1View;      // the staged goods

    ProductionPickRequest request;

protected:
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
};

extern QPointer<TF_Scrk_Add> F_Scrk_Add;

} // namespace production
