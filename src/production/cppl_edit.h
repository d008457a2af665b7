#pragma once
// The product editors of the formula screen: TF_Cppl_Add ("增加商品") and
// TF_Cppl_Modi ("修改商品"), the goods editors offering only the kinds that
// have formulas ("半成品", "成品"). Adding closes after one save.
#include "masterdata/spxxgl_edit.h"

#include "production/engine/namespace.h"

namespace production {

class TF_Cppl_Add : public TF_Cgjh_Goods_Add {
    Q_OBJECT
public:
    explicit TF_Cppl_Add(QWidget* parent = nullptr);
};

class TF_Cppl_Modi : public TF_Spxxgl_Modi {
    Q_OBJECT
public:
    explicit TF_Cppl_Modi(QWidget* parent = nullptr);
};

extern QPointer<TF_Cppl_Add> F_Cppl_Add;
extern QPointer<TF_Cppl_Modi> F_Cppl_Modi;

// Shows the add window modally: true when a product was saved.
bool AddFormulaProduct(QWidget* parent = nullptr);
// Shows the modify window for the product modally: true when it was saved.
bool ModifyFormulaProduct(const QString& code, QWidget* parent = nullptr);

} // namespace production
