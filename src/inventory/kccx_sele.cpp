/*
 * Asks for a reference quantity and stores it under a kind and a goods code. EnterReference
 * decides between a new row and a change, EnterReferenceQuantity fills the kept dialog through
 * load() and runs it, and takeLine() saves. The dialog object is reused, so load() has to set each
 * text that depends on the request.
 */
#include "inventory/kccx_sele.h"

#include "inventory/engine/kccx_jth_rules.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "platform/openers.h"

#include <QGridLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kccx_Sele> F_Kccx_Sele;

TF_Kccx_Sele::TF_Kccx_Sele(QWidget* parent)
    : TLineDialog(QStringLiteral("F_Kccx_Sele"), QStringLiteral("输入参考进货数量"), parent)
{
    auto* g = new QGridLayout;
    placeGoods(g, {{GoodsInfo::Code, 0, 0},
                   {GoodsInfo::Name, 0, 1},
                   {GoodsInfo::Spec, 1, 0, 1, QStringLiteral("产品规格：")},
                   {GoodsInfo::Unit, 1, 1, 1, QStringLiteral("单位：")},
                   {GoodsInfo::Colour, 2, 0, 1, QStringLiteral("颜色：")},
                   {GoodsInfo::Stock, 2, 1},
                   {GoodsInfo::Note, 3, 0, 1, QStringLiteral("备注：")},
                   {GoodsInfo::Maker, 3, 1}});
    lsl = MakeLabel(this, QStringLiteral("参考进货数量："), QStringLiteral("lsl"));
    makeQuantity(this, 0);
    tsl->setDecimalPlaces(0);
    g->addWidget(lsl, 4, 0);
    g->addWidget(tsl, 4, 1);
    auto* hint = MakeLabel(this, QStringLiteral("(数量只作为一个进货或退货的参考，不修改实际库存)"));
    SetRole(hint, QStringLiteral("hint"));
    g->addWidget(hint, 5, 0, 1, 4);
    addPart(g);
    finishLayout();
}

// Keeps the request for takeLine() and fills the labels. Goods that cannot be read give empty
// texts.
void TF_Kccx_Sele::load(const ReferenceEntryRequest& r)
{
    request = r;
    const bool purchase = request.kind == QStringLiteral("j");
    setWindowTitle(purchase ? QStringLiteral("输入参考进货数量") : QStringLiteral("输入参考退货数量"));
    lsl->setText(purchase ? QStringLiteral("参考进货数量：") : QStringLiteral("参考退货数量："));
    const std::optional<ReferenceGoods> g = ReadReferenceGoods(request.kind, request.goods);
    const ReferenceGoods shown = g.value_or(ReferenceGoods{});
    gsn->setText(shown.code);
    gname->setText(shown.name);
    ggname->setText(shown.spec);
    dwname->setText(shown.unit);
    colorname->setText(shown.colour);
    // Tests g and not the value, so unknown goods show an empty stock while a real stock of zero
    // still shows as a number.
    gkc->setText(g ? shown.stock.toString() : QString());
    gbz->setText(shown.note);
    gsccs->setText(shown.maker);
    ApplyQtyDecimals(tsl);
    // Changing a row that holds 12 starts at 12. A new row, or a change with no stored quantity
    // found, starts at 1.
    tsl->setValue(request.modify && shown.stored ? *shown.stored : Money::fromInt64(1));
}

Outcome<> TF_Kccx_Sele::checkLine()
{
    if (!tsl->isValid()) return Outcome<>::Refused(QStringLiteral("参考数量必须是0到99999之间的数！"));
    return Outcome<>::Ok();
}

// result is set only after the save went through, so a refusal leaves it untouched. SaveReference
// is not told about modify; within this class that flag just picks the starting value.
Outcome<> TF_Kccx_Sele::takeLine()
{
    if (const Outcome<> ok = SaveReference(request.kind, request.goods, tsl->value()); !ok) return ok;
    result = tsl->value();
    return Outcome<>::Ok();
}

std::optional<Money> EnterReferenceQuantity(const ReferenceEntryRequest& request, QWidget*)
{
    TF_Kccx_Sele* w = Kept(F_Kccx_Sele);
    w->load(request); // filled before it shows, so that it opens at the size of its goods
    return ExecLineDialog(w, request);
}

// The question comes up only when the list already holds the goods. Answering no returns nothing
// without opening the dialog; yes turns the request into a change.
std::optional<Money> EnterReference(QWidget* parent, const QString& kind, const QString& goods,
                                    const QString& existsQuestion)
{
    ReferenceEntryRequest r{kind, goods, false};
    if (ReferenceRowExists(kind, goods)) {
        if (!AskYesNo(existsQuestion)) return std::nullopt;
        r.modify = true;
    }
    return EnterReferenceQuantity(r, parent);
}

} // namespace inventory
