#pragma once
// The customer return goods picker "增加商品(销售退货)": the goods that were
// sold (to the return's customer when the setting says so) and have a stock
// row in the return's warehouse, collected with price, quantity and order
// number in the operator's staging list. "确定" copies them into the return
// and empties the staging list, in one transaction.
#include "masterdata/returnpicker.h"
#include "sales/xsth_openers.h"

#include "sales/engine/namespace.h"

namespace sales {

class TF_Xsth_Add : public TReturnGoodsPicker {
    Q_OBJECT
public:
    explicit TF_Xsth_Add(QWidget* parent = nullptr);

    CustomerReturnGoodsRequest request;

protected:
    SqlText listQuery(int tab) const override;
    SqlText stagedQuery() const override;
    void stageLine(Query* goods) override;
    void modifyLine(Query* staged) override;
    void confirmLines() override;
};

extern QPointer<TF_Xsth_Add> F_Xsth_Add;

// Shows the picker for the return of the request (modal): the lines moved
// onto the return, nothing when it was left without any.
std::optional<PickedLines> PickCustomerReturnGoods(const CustomerReturnGoodsRequest& request);

} // namespace sales
