/*
 * Declares a stock form whose conditions are gathered by filter(), queried by btnCx1Click and
 * printed by btnPrinClick.
 */
#pragma once
// TF_Kccx2 ("库存查询"): the top bar's quantity-only stock query.
#include "inventory/engine/kccx_rules.h"
#include "platform/forms.h"

#include "inventory/engine/namespace.h"

class DataGrid;
class QCheckBox;
class QComboBox;

namespace inventory {

class ClassPanel;

class TF_Kccx2 : public TForm {
    Q_OBJECT
public:
    explicit TF_Kccx2(QWidget* parent = nullptr);

    QComboBox* comCk;
    QLineEdit* tsplb;
    ClassPanel* RzPanel_GClass;
    QLineEdit* tkey;
    QCheckBox *chk0, *chkJy;
    QPushButton *btnCx1, *btn_Prin, *btn_Export, *btn_Exit;
    DataGrid* cxGrid1View;

    StockFilter filter() const;
    void btnCx1Click();
    void btnPrinClick();

protected:
    void FormActivate() override;

private:
    // True while FormActivate resets the conditions, so their change signals do not each start a
    // query.
    bool loading_ = false;
};
extern QPointer<TF_Kccx2> F_Kccx2;

} // namespace inventory
