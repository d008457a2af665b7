#pragma once
// TF_Kccx_Jj ("修改当前库存均价"): the cost price correction of one goods
// item in one warehouse.
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class QLabel;

namespace inventory {

struct CostCorrectionRequest {
    QString goods, goodsName;
    QString warehouse, warehouseName; // RSN and gkc
    Money cost;                       // the row's current cost price
};

class TF_Kccx_Jj : public TForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Jj(QWidget* parent = nullptr);
    // Shows the dialog; true when the new price was stored.
    bool run(const CostCorrectionRequest& r);

    QLabel *gsn, *gname, *gkc, *gbz;
    CurrencyEdit* txjj;
    QPushButton *btnOK, *btnCancel;

    void btnOKClick();

private:
    CostCorrectionRequest r_;
    bool stored_ = false;
};
extern QPointer<TF_Kccx_Jj> F_Kccx_Jj;

} // namespace inventory
