#pragma once
// "拆分/捆绑查询" (TF_Cfkb_Cx): the warehouse and handler that narrow the
// list of posted splits or bundles. Each showing starts from "所有仓库" and
// "所有经办人"; closing it by either button hands over what is selected.
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class QComboBox;

namespace inventory {

struct SplitBundleFilter {
    QString warehouseCode; // empty: every warehouse
    QString handlerCode;   // empty: every handler
};

class TF_Cfkb_Cx : public TForm {
    Q_OBJECT
public:
    explicit TF_Cfkb_Cx(QWidget* parent = nullptr);
    // Shows the dialog with the warehouse caption ("拆分仓库：" / "捆绑仓库：").
    SplitBundleFilter run(const QString& warehouseCaption);

    QLabel* ckname;
    QComboBox* comCk;
    QComboBox* comUser;
    QPushButton *btnOk, *btnExit;

protected:
    void FormActivate() override;
};
extern QPointer<TF_Cfkb_Cx> F_Cfkb_Cx;

} // namespace inventory
