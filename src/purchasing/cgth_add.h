#pragma once
// The return goods picker "增加商品(采购退货)": the goods that may go back to
// the return's supplier, collected with price and quantity in the operator's
// staging list. "确定" hands them to the opener, which moves them into its
// return:
//
//     if (PickReturnGoods({supplier}, this)) MoveStagingToReturn(docNo());
#include "masterdata/returnpicker.h"

#include "purchasing/engine/namespace.h"

class QTreeWidget;
class Query;

namespace purchasing {

struct ReturnGoodsRequest {
    QString supplierCode; // the goods bought from it (when the setting says so) and its quotations
    QString key;          // the return window's number, the goods staged under it
};

// Shows the picker modally: the staging lines the user confirmed (the opener
// then takes them); nothing when the picker was left, the staging lines
// dropped.
std::optional<PickedLines> PickReturnGoods(const ReturnGoodsRequest& request, QWidget* parent = nullptr);

class TF_Cgth_Add : public TReturnGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Cgth_Add(QWidget* parent = nullptr);

    QTreeWidget* DBTreeView; // classes of "商品列表"

    ReturnGoodsRequest request;

protected:
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    Outcome<> admitLine(Query* goods) override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void deleteLine(qint64 id) override;
    void confirmLines() override;
};

extern QPointer<TF_Cgth_Add> F_Cgth_Add;

} // namespace purchasing
