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
    QString key;   // the opening window's number, the goods staged under it
};

// Shows the picker modally: the lines copied, nothing when it was left without copying.
std::optional<PickedLines> PickProductionGoods(const ProductionPickRequest& request, QWidget* parent = nullptr);

// What the production and department pickers share: their grids and the
// operator's staged lines, newest first.
class TProductionPicker : public TStagedGoodsPicker {
    Q_OBJECT
public:
    TProductionPicker(const QString& instanceName, const QString& caption, QWidget* parent);

    DataGrid* cxGridView;       // "商品清单"
    QTreeWidget* DBTreeView;    // classes of "商品列表"
    DataGrid* cxGridGoods2View; // goods of the selected class
    DataGrid* cxGrid1View;      // the staged goods

protected:
    SqlText stagedQuery() const override;
};

class TF_Scrk_Add : public TProductionPicker {
    Q_OBJECT
public:
    explicit TF_Scrk_Add(QWidget* parent = nullptr);

    ProductionPickRequest request;

protected:
    SqlText listQuery(int tab) const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
};

extern QPointer<TF_Scrk_Add> F_Scrk_Add;

} // namespace production
