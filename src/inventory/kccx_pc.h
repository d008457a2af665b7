#pragma once
// TF_Kccx_Pc ("商品批次信息"): the batch rows of one goods item. Its only
// opener is the stock alarm's batch button, which the alarm keeps hidden.
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QLabel;

namespace inventory {

struct BatchListRequest {
    QString goods;
    QString warehouseName; // the opener's warehouse field, shown as "所在仓库："
};

class TF_Kccx_Pc : public TForm {
    Q_OBJECT
public:
    explicit TF_Kccx_Pc(QWidget* parent = nullptr);
    void open(const BatchListRequest& r);
    // Fills the labels and the list for the request (what showing does).
    void load(const BatchListRequest& r);

    QLabel *gsn, *gname, *dwname, *ggname, *ckname;
    DataGrid* cxGrid1View;
    QPushButton* btnExit;
};
extern QPointer<TF_Kccx_Pc> F_Kccx_Pc;

} // namespace inventory
