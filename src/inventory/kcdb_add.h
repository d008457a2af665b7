#pragma once
// TF_Kcdb_Add ("增加商品(库存调拨)"): the transfer's goods picker. It lists
// the goods that have a stock row in the sending warehouse, stages lines for
// the operator through the line dialog, and on confirmation copies them onto
// the transfer. Staged lines stay between showings until confirmed or discarded.
#include "inventory/kcdb_sele.h"
#include "masterdata/stagedpicker.h"

#include "inventory/engine/namespace.h"

class DataGrid;
namespace masterdata { class GoodsClassTree; }

namespace inventory {

struct TransferPickRequest {
    QString docNo;     // the transfer's number
    QString warehouse; // the sending warehouse
    QString key;       // the transfer window's number, the goods staged under it
};

// Shows the picker modally: the lines copied onto the transfer, nothing when
// it was left without copying.
std::optional<PickedLines> PickTransferLines(const TransferPickRequest& request, QWidget* parent = nullptr);

class TF_Kcdb_Add : public TStagedGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Kcdb_Add(QWidget* parent = nullptr);
    // Prepares the picker for the request (what showing does).
    void load(const TransferPickRequest& r);

    TransferPickRequest request;

    // The picker's grids under their names in this window.
    DataGrid* cxGrid1View; // "商品清单"
    GoodsClassTree* DBTreeView;
    DataGrid* cxGrid2View; // "商品列表"
    DataGrid* cxGrid3View; // staged lines

protected:
    // A picker of another window that stages transfer lines the same way.
    TF_Kcdb_Add(const QString& instanceName, const QString& caption, bool clearStagedOnShow, QWidget* parent);
    // The line dialog of the picker: the quantity confirmed, none when left.
    virtual std::optional<Money> editLine(const TransferLineRequest& r);
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
};
extern QPointer<TF_Kcdb_Add> F_Kcdb_Add;

} // namespace inventory
