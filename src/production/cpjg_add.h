#pragma once
// TF_Cpjg_Add ("添加加工产品"): the processing order's product picker. It
// lists the products that have a formula and are neither staged nor on the
// target order yet (most often processed first), shows the formula of the one
// selected, stages products with their quantity through the quantity dialog
// and copies them, with their material lines, onto the order being entered
// or a waiting order.
#include "masterdata/stagedpicker.h"

#include "production/engine/cpjg_rules.h"

#include "production/engine/namespace.h"

namespace production {

struct ProcessingPickRequest {
    ProcessingTarget target = ProcessingTarget::Entry; // Entry ("cpjg") or Pending ("cpjg_wsh")
    QString docNo;
    QString key; // the processing window's number, the picked lines staged under it
};

// Shows the picker modally: the product lines copied onto the order, nothing
// when it was left without copying.
std::optional<PickedLines> PickProcessingProducts(const ProcessingPickRequest& request, QWidget* parent = nullptr);

class TF_Cpjg_Add : public TStagedGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cpjg_Add(QWidget* parent = nullptr);

    ProcessingPickRequest request;

    DataGrid* cxGridPl; // "配料明细" of the selected product
    // Shows the formula of the product selected in the list shown.
    void showFormula();

protected:
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void deleteLine(qint64 id) override;
    void confirmLines() override;
    void FormClose() override;
};
extern QPointer<TF_Cpjg_Add> F_Cpjg_Add;

} // namespace production
