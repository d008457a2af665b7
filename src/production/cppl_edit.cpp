/*
 * Sets up the two product editors of the formula screen and runs them in their kept windows,
 * reducing each run to whether its saved value is present; the parent argument is not used.
 */
#include "production/cppl_edit.h"

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Cppl_Add> F_Cppl_Add;
QPointer<TF_Cppl_Modi> F_Cppl_Modi;

namespace {
const GoodsEditorKind kCpplAdd{"F_Cppl_Add", "增加商品", true, true, true};
const GoodsEditorKind kCpplModi{"F_Cppl_Modi", "修改商品", false, true, true};
} // namespace

TF_Cppl_Add::TF_Cppl_Add(QWidget* parent) : TF_Cgjh_Goods_Add(kCpplAdd, parent) {}

TF_Cppl_Modi::TF_Cppl_Modi(QWidget* parent) : TF_Spxxgl_Modi(kCpplModi, parent) {}

bool AddFormulaProduct(QWidget*)
{
    return Kept(F_Cppl_Add)->run().saved.has_value();
}

bool ModifyFormulaProduct(const QString& code, QWidget*)
{
    return Kept(F_Cppl_Modi)->run(code).saved.has_value();
}

} // namespace production
