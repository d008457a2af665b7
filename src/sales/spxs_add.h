#pragma once
// The sales goods picker "增加商品(商品销售)": the goods of the sale's
// warehouse (flat, by class, or the goods recently bought or sold), each taken
// through the stock test and the line dialog into the operator's staged lines;
// "确定" moves them onto the sale being entered or onto a waiting sale
// (ConfirmStagedSaleLines, one transaction). Showing the picker discards the
// operator's staged lines left from before.
//
//     if (PickSaleGoods({StagedSaleTarget::Sale, docNo, warehouseCode, warehouseName, customer}, this)) …
#include "sales/salegoodspicker.h"
#include "sales/engine/spxs_add_rules.h"
#include "sales/spxs_openers.h"

#include "sales/engine/namespace.h"

class QAction;
class QRadioButton;

namespace sales {

struct SalePickerRequest {
    StagedSaleTarget target = StagedSaleTarget::Sale;
    QString docNo;         // the sale being entered, or the waiting sale
    QString warehouseCode; // whose stock is listed and tested
    QString warehouseName; // handed to a split or bundle
    QString customerCode;  // whose quotations the line dialog lists
    QString key;           // the sales window's number, the goods staged under it
};

// Shows the picker modally: the staged lines moved onto the sale, nothing
// when none were.
std::optional<PickedLines> PickSaleGoods(const SalePickerRequest& request, QWidget* parent = nullptr);

// The goods picker and the line dialog of the sales window and of its waiting
// sales, opened on their requests; the window reads its lines again after.
void OpenSaleGoods(const SaleGoodsRequest& request, QWidget* parent = nullptr);
void OpenSaleLine(const SaleLineRequest& request, QWidget* parent = nullptr);

// The goods list is Q_GoodsXs, the recent goods are on "最近商品", the staged
// lines are Q_Tempspxf.
class TF_Spxs_Add : public TSaleGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Spxs_Add(QWidget* parent = nullptr);

    QRadioButton* rJh;          // "最近进货商品"
    QRadioButton* rXs;          // "最近销售商品"
    QAction* actSort;           // "按销售频率排序(&X)"
    QAction* actCk;             // "只显示所选仓库的商品信息(&Y)"
    QAction* actSplit;          // "拆分(&Y)"
    QAction* actBundle;         // "捆绑(&Z)"

    SalePickerRequest request;

    void btnAddClick() override;
    void splitBundle(bool bundle);

protected:
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    Outcome<> admitLine(Query* goods) override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
    void FormActivate() override;
};

extern QPointer<TF_Spxs_Add> F_Spxs_Add;

} // namespace sales
