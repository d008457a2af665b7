/*
 * Asks the quantity of one picked goods item in the stock transfer's line dialog, replacing its
 * check of the quantity.
 */
#include "production/lltl_sele.h"

#include "platform/linedialog.h"

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Lltl_Sele> F_Lltl_Sele;

TF_Lltl_Sele::TF_Lltl_Sele(QWidget* parent)
    : TF_Kcdb_Sele(QStringLiteral("F_Lltl_Sele"), QStringLiteral("商品信息(库存调拨)"), parent)
{
}

Outcome<> TF_Lltl_Sele::checkLine()
{
    // 1 passes, 0 and -1 are refused; stock is not compared here.
    if (tsl->value() <= Money()) return Outcome<>::Refused(QStringLiteral("数量必须大于0，重新输入！"));
    return Outcome<>::Ok();
}

std::optional<Money> EditPickLine(const TransferLineRequest& request, QWidget*)
{
    return ExecLineDialog(Kept(F_Lltl_Sele), request);
}

} // namespace production
