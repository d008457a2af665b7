#include "production/bmly_sele.h"

#include "core/ledger.h"
#include "platform/decimals.h"
#include "production/engine/bmly_rules.h"
#include "production/engine/scrk_rules.h"

#include <QGridLayout>
#include <QGroupBox>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Bmly_Sele> F_Bmly_Sele;

TF_Bmly_Sele::TF_Bmly_Sele(QWidget* parent)
    : TLineDialog(QStringLiteral("F_Bmly_Sele"), QStringLiteral("领用商品设置"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    placeGoods(g, GoodsInPairs({{GoodsInfo::Note, 3, 0}, {GoodsInfo::Stock, 3, 1, 1, QStringLiteral("当前库存：")}}));
    SetRole(gkc, QStringLiteral("alert"));
    tgpjjj = new CurrencyEdit(info, QStringLiteral("tgpjjj"));
    tgpjjj->setReadOnly(true);
    tgpjjj->setDisplayFormat(QStringLiteral("￥,0.00;￥-,0.00"));
    makeQuantity(info, 9);
    setRefusalFocus(tsl);
    AddField(g, 4, 0, QStringLiteral("成本价："), tgpjjj);
    AddField(g, 4, 1, QStringLiteral("数量："), tsl);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    addPart(info);
    finishLayout();
    resize(520, 250);
}

Money TF_Bmly_Sele::shownStock() const
{
    return Money::fromString(gkc->text().remove(QLatin1Char(',')));
}

void TF_Bmly_Sele::FormActivate()
{
    setWindowTitle(request.isReturn ? QStringLiteral("退回商品设置") : QStringLiteral("领用商品设置"));
    showGoods(request.goodsCode);
    gkc->setText(StockQtyText(request.warehouseCode, request.goodsCode));
    ApplyAmountDecimals(tgpjjj);
    ApplyQtyDecimals(tsl);
    // Every line is priced at the goods' current reference purchase price.
    tgpjjj->setValue(DepartmentLineCost(request.goodsCode));
    tsl->setValue(request.qty);
    tsl->setFocus();
    tsl->selectAll();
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
