/*
 * Edits the quantity and note of one loss or overflow line and hands them back without writing to
 * the database. FormActivate loads the request into the fields, checkLine tests the quantity, and
 * takeLine stores the result that EditLossLine returns.
 */
#include "inventory/bsby_sele.h"

#include "core/ledger.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QGroupBox>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Bsby_Sele> F_Bsby_Sele;

TF_Bsby_Sele::TF_Bsby_Sele(QWidget* parent)
    : TLineDialog(QStringLiteral("F_Bsby_Sele"), QStringLiteral("商品信息(商品报损)"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    placeGoods(g, GoodsInPairs({{GoodsInfo::Note, 3, 0}, {GoodsInfo::Stock, 3, 1}}));
    SetRole(gkc, QStringLiteral("alert"));
    makeQuantity(info);
    // A refusal from checkLine puts the cursor back in the quantity, the one field it tests.
    setRefusalFocus(tsl);
    tnote = MakeEdit(info, QStringLiteral("tnote"), 64);
    RefusePunctuation(tnote);
    AddField(g, 4, 0, QStringLiteral("数量："), tsl);
    AddField(g, 5, 0, QStringLiteral("备注："), tnote, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    addPart(info);
    finishLayout();
    resize(520, 260);
}

void TF_Bsby_Sele::FormActivate()
{
    setWindowTitle(request.kind == LossKind::Overflow ? QStringLiteral("商品信息(商品报溢)")
                                                      : QStringLiteral("商品信息(商品报损)"));
    showGoods(request.goodsCode);
    gkc->setText(StockQtyText(request.warehouseCode, request.goodsCode));
    // The decimals are applied before the value is set, so the quantity enters a field that
    // already uses them.
    ApplyQtyDecimals(tsl);
    tsl->setValue(request.qty);
    tnote->setText(request.note);
    tsl->setFocus();
    // Selecting the text lets the first keystroke replace the preset quantity.
    tsl->selectAll();
}

Outcome<> TF_Bsby_Sele::checkLine()
{
    return CheckLossQuantity(tsl->value());
}

// The note is trimmed and may be empty.
Outcome<> TF_Bsby_Sele::takeLine()
{
    result = LossLineResult{tsl->value(), tnote->text().trimmed()};
    return Outcome<>::Ok();
}

std::optional<LossLineResult> EditLossLine(const LossLineRequest& request, QWidget*)
{
    return ExecLineDialog(Kept(F_Bsby_Sele), request);
}

} // namespace inventory
