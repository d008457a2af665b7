/*
 * The line dialog for requisitions and returns: activation shows the goods with warehouse stock,
 * current reference price and quantity; checkLine judges the typed quantity against the stock on
 * screen, and takeLine packs price, quantity and that same stock into the result.
 */
#include "production/bmly_sele.h"

#include "core/ledger.h"
#include "production/engine/bmly_rules.h"
#include "production/engine/scrk_rules.h"


#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Bmly_Sele> F_Bmly_Sele;

TF_Bmly_Sele::TF_Bmly_Sele(QWidget* parent)
    : TProductionLineDialog(QStringLiteral("F_Bmly_Sele"), QStringLiteral("领用商品设置"), parent)
{
}

Money TF_Bmly_Sele::shownStock() const
{
    // Commas are taken out before parsing, so a stock shown as 1,200 is read as 1200.
    return Money::fromString(gkc->text().remove(QLatin1Char(',')));
}

void TF_Bmly_Sele::FormActivate()
{
    setWindowTitle(request.isReturn ? QStringLiteral("退回商品设置") : QStringLiteral("领用商品设置"));
    // Every line is priced at the goods' current reference purchase price.
    showLine(request.goodsCode, StockQtyText(request.warehouseCode, request.goodsCode), DepartmentLineCost(request.goodsCode),
             request.qty);
}

Outcome<> TF_Bmly_Sele::checkLine()
{
    return CheckDepartmentLine(request.isReturn, shownStock(), tsl->value());
}

Outcome<> TF_Bmly_Sele::takeLine()
{
    result = DepartmentLineResult{tgpjjj->value(), tsl->value(), shownStock()};
    return Outcome<>::Ok();
}

std::optional<DepartmentLineResult> EditDepartmentLine(const DepartmentLineRequest& request, QWidget*)
{
    return ExecLineDialog(Kept(F_Bmly_Sele), request);
}

} // namespace production
