/*
 * Asks for the quantity of one lent goods item and hands it back without writing anything itself.
 * EditLendingLine passes the request to the kept dialog; activation shows the goods, the stock and
 * the proposed quantity, checkLine tests the number entered and takeLine stores it in result.
 */
#include "daily/khjhgl_jh_sele.h"

#include "core/ledger.h"
#include "platform/forms.h"
#include "daily/engine/khjhgl_jh_posting.h"
#include "platform/decimals.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "daily/engine/namespace.h"

namespace daily {

QPointer<TF_Khjhgl_Jh_Sele> F_Khjhgl_Jh_Sele;

TF_Khjhgl_Jh_Sele::TF_Khjhgl_Jh_Sele(QWidget* parent)
    : TLineDialog(QStringLiteral("F_Khjhgl_Jh_Sele"), QStringLiteral("商品信息(商品借货)"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    placeGoods(g, GoodsInPairs());
    SetRole(gkc, QStringLiteral("alert"));
    makeQuantity(info);
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    AddField(g, 4, 0, QStringLiteral("数量："), tsl);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    addPart(info);
    finishLayout();
    resize(520, 260);
}

void TF_Khjhgl_Jh_Sele::FormActivate()
{
    showGoods(request.goodsCode);
    gkc->setText(StockQtyText(request.warehouseCode, request.goodsCode));
    ApplyQtyDecimals(tsl);
    tsl->setValue(request.quantity);
    // With the proposed quantity focused and selected, the first digit typed replaces it instead
    // of being added to it.
    tsl->setFocus();
    tsl->selectAll();
}

Outcome<> TF_Khjhgl_Jh_Sele::checkLine()
{
    // The check is given the quantity alone, without the stock shown beside it.
    return CheckLendingQty(lineQuantity());
}

Outcome<> TF_Khjhgl_Jh_Sele::takeLine()
{
    result = lineQuantity();
    return Outcome<>::Ok();
}

std::optional<Money> EditLendingLine(const LendingLineRequest& request)
{
    return ExecLineDialog(Kept(F_Khjhgl_Jh_Sele), request);
}

} // namespace daily
