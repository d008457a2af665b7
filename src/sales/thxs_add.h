#pragma once
// The transfer-sale goods picker "添加调货商品(调货销售)": the goods of the
// sale's warehouse (flat, by class, or the goods of the latest purchases),
// each taken, without any stock test, through the transfer line dialog
// (supplier, transfer price, sale price, quantity, serial numbers) into the
// operator's staged lines; "确定" moves them onto the transfer sale being
// entered as transfer lines (ConfirmStagedTransferLines, one transaction).
// Showing the picker discards the operator's staged lines left from before.
//
//     if (PickTransferGoods({docNo, warehouseCode}, this)) … // lines were added
#include "sales/salegoodspicker.h"

#include "sales/engine/namespace.h"

namespace sales {

struct TransferPickerRequest {
    QString docNo;         // the transfer sale being entered
    QString warehouseCode; // whose goods and stock are listed
    QString key;           // the transfer sale window's number, the goods staged under it
};

// Shows the picker modally: the staged lines moved onto the sale, nothing
// when none were.
std::optional<PickedLines> PickTransferGoods(const TransferPickerRequest& request, QWidget* parent = nullptr);

// The goods list is Q_GoodsThxs, the recent goods are on "最近进货", the
// staged lines are Q_ThxsAdd.
class TF_Thxs_Add : public TSaleGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Thxs_Add(QWidget* parent = nullptr);

    TransferPickerRequest request;

    void btnAddClick() override;

protected:
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
};

extern QPointer<TF_Thxs_Add> F_Thxs_Add;

} // namespace sales
