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
#include "masterdata/stagedpicker.h"

#include "sales/engine/namespace.h"

class QCheckBox;

namespace sales {

struct TransferPickerRequest {
    QString docNo;         // the transfer sale being entered
    QString warehouseCode; // whose goods and stock are listed
};

// Shows the picker modally: the staged lines moved onto the sale, nothing
// when none were.
std::optional<PickedLines> PickTransferGoods(const TransferPickerRequest& request, QWidget* parent = nullptr);

class TF_Thxs_Add : public TStagedGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Thxs_Add(QWidget* parent = nullptr);

    DataGrid* cxGridView;       // "商品清单" (Q_GoodsThxs)
    QTreeWidget* DBTreeView;    // classes of "商品列表"
    DataGrid* cxGridGoods2View; // goods of the class (Q_Goods2)
    DataGrid* cxGridZjsp;       // "最近进货" (Q_Zjsp)
    DataGrid* cxGrid1View;      // staged lines (Q_ThxsAdd)
    QCheckBox* chkPl;           // "按商品销售频率排序"
    QCheckBox* chkCk;           // "只显示所选仓库的商品信息"
    QPushButton* btnAdd;        // "添加新商品"
    int recentTab = -1;

    TransferPickerRequest request;

    void chkClick();
    void btnAddClick();

protected:
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
    void FormActivate() override;

private:
    bool byChecks_ = false; // the list follows the check boxes (else warehouse and frequency)
};

extern QPointer<TF_Thxs_Add> F_Thxs_Add;

} // namespace sales
