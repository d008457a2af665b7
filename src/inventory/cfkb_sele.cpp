/*
 * Lets the operator enter cost and quantity for one line of a split or bundle, and for a split
 * also the receiving warehouse. One class serves both kinds: the constructor leaves the split-only
 * controls null for a bundle, and the other methods test those pointers instead of the kind.
 * EditSplitBundleLine picks the dialog, FormActivate loads it from request, and takeLine puts the
 * entered values into result.
 */
#include "inventory/cfkb_sele.h"

#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Cfkb_Sele> F_Cfkb_Sele;
QPointer<TF_Cfkb_Sele2> F_Cfkb_Sele2;

CfkbLineDialog::CfkbLineDialog(CfkbKind kind, const QString& instanceName, QWidget* parent)
    : TLineDialog(instanceName,
                  kind == CfkbKind::Split ? QStringLiteral("商品信息(商品拆分)") : QStringLiteral("商品信息(商品捆绑)"),
                  parent)
{
    const bool split = kind == CfkbKind::Split;
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    placeGoods(g, {{GoodsInfo::Code, 0, 0},
                   {GoodsInfo::Name, 0, 1},
                   {GoodsInfo::Spec, 1, 0},
                   {GoodsInfo::Unit, 1, 1},
                   {GoodsInfo::Maker, 2, 0},
                   {GoodsInfo::Colour, 2, 1},
                   {GoodsInfo::Stock, 3, 0},
                   {GoodsInfo::Note, 3, 1}});
    // row counts on from the goods block, which fills rows 0 to 3. A split puts the preset price
    // in row 4, cost and quantity in row 5 and the warehouse with its hint in row 6; a bundle has
    // cost and quantity in row 4 and nothing below.
    int row = 4;
    if (split) gscjj = AddInfo(g, row++, 0, QStringLiteral("预设进价："), QStringLiteral("gscjj"));
    tgpjjj = new CurrencyEdit(info, QStringLiteral("tgpjjj"));
    tgpjjj->setAmount(true);
    makeQuantity(info);
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    setRefusalFocus(tsl);
    AddField(g, row, 0, split ? QStringLiteral("拆分成本：") : QStringLiteral("捆绑成本："), tgpjjj);
    AddField(g, row++, 1, split ? QStringLiteral("拆分数量：") : QStringLiteral("捆绑数量："), tsl);
    if (split) {
        comCk = MakeCombo(info, QStringLiteral("comCk"));
        AddField(g, row, 0, QStringLiteral("入库仓库："), comCk);
        auto* note = MakeLabel(info, QStringLiteral("拆分成本是拆分商品的成本价"));
        SetRole(note, QStringLiteral("hint"));
        g->addWidget(note, row, 2, 1, 2);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    addPart(info);
    finishLayout();
    resize(520, 280);
}

void CfkbLineDialog::FormActivate()
{
    showGoods(request.goods);
    // Stock stays blank when the goods were not found, so a missing record does not look like a
    // stock of 0.
    gkc->setText(goodsFound() ? goodsMoney(QStringLiteral("g_kc")).toString() : QString());
    if (gscjj) gscjj->setText(FormatAmountYuan(goodsMoney(QStringLiteral("g_scjj"))));
    ApplyAmountDecimals(tgpjjj);
    ApplyQtyDecimals(tsl);
    // The combo must be filled before an entry is selected below. It gets no entry for all
    // warehouses, because a split line goes into one.
    if (comCk)
        FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    // Add ignores the cost and quantity of the request; Staged and Document both show what the
    // line already holds, so they share the other branch.
    if (request.mode == SplitBundleLineRequest::Mode::Add) {
        tgpjjj->setValue(DefaultLineCost(request.goods));
        tsl->setValue(Money(1));
        if (comCk && comCk->count() > 0) comCk->setCurrentIndex(0);
    } else {
        tgpjjj->setValue(request.cost);
        tsl->setValue(request.qty);
        if (comCk) SelectComboCode(comCk, request.warehouseCode);
    }
    tsl->setFocus();
}

Outcome<> CfkbLineDialog::checkLine()
{
    return CheckLineQty(tsl->value());
}

Outcome<> CfkbLineDialog::takeLine()
{
    // A bundle has no combo, so the warehouse of the request is handed back unchanged.
    result = SplitBundleLine{tgpjjj->value(), tsl->value(), comCk ? CurrentComboCode(comCk) : request.warehouseCode};
    return Outcome<>::Ok();
}

TF_Cfkb_Sele::TF_Cfkb_Sele(QWidget* parent) : CfkbLineDialog(CfkbKind::Split, QStringLiteral("F_Cfkb_Sele"), parent) {}

TF_Cfkb_Sele2::TF_Cfkb_Sele2(QWidget* parent) : CfkbLineDialog(CfkbKind::Bundle, QStringLiteral("F_Cfkb_Sele2"), parent) {}

std::optional<SplitBundleLine> EditSplitBundleLine(const SplitBundleLineRequest& request, QWidget*)
{
    // The dialogs are kept in the two globals between calls, so what an earlier line left in the
    // controls has to be overwritten by FormActivate.
    if (request.kind == CfkbKind::Split) return ExecLineDialog(Kept(F_Cfkb_Sele), request);
    return ExecLineDialog(Kept(F_Cfkb_Sele2), request);
}

} // namespace inventory
