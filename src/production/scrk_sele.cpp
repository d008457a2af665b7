/*
 * Asks for the quantity of one goods item and hands it back together with its cost; nothing is
 * written to the database here. Each activation fills the boxes from the request, the check
 * refuses a bad quantity, and an accepted line is stored as the result for the opener.
 */
#include "production/scrk_sele.h"

#include "core/ledger.h"
#include "core/lookups.h"
#include "platform/decimals.h"
#include "production/engine/scrk_rules.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Scrk_Sele> F_Scrk_Sele;

namespace {

class MinusKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Returning true swallows the key press before the box sees it. Qt reports the keypad
        // minus under the same key code, so both keys are caught.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Minus) return true;
        return QObject::eventFilter(watched, e);
    }
};

} // namespace

void IgnoreMinusKey(QWidget* edit)
{
    // The box is the filter's parent, so the filter is deleted along with it.
    edit->installEventFilter(new MinusKeyFilter(edit));
}

TProductionLineDialog::TProductionLineDialog(const QString& instanceName, const QString& caption, QWidget* parent)
    : TLineDialog(instanceName, caption, parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    placeGoods(g, GoodsInPairs({{GoodsInfo::Note, 3, 0}, {GoodsInfo::Stock, 3, 1, 1, QStringLiteral("当前库存：")}}));
    SetRole(gkc, QStringLiteral("alert"));
    tgpjjj = new CurrencyEdit(info, QStringLiteral("tgpjjj"));
    tgpjjj->setReadOnly(true);
    tgpjjj->setAmount(true);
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

// Decimals are applied before the values, on every showing. Focus and selection end on the
// quantity, so typing replaces it at once.
void TProductionLineDialog::showLine(const QString& goods, const QString& stock, Money cost, Money qty)
{
    showGoods(goods);
    gkc->setText(stock);
    ApplyAmountDecimals(tgpjjj);
    ApplyQtyDecimals(tsl);
    tgpjjj->setValue(cost);
    tsl->setValue(qty);
    tsl->setFocus();
    tsl->selectAll();
}

TF_Scrk_Sele::TF_Scrk_Sele(QWidget* parent)
    : TProductionLineDialog(QStringLiteral("F_Scrk_Sele"), QStringLiteral("生产入库商品设置"), parent)
{
    IgnoreMinusKey(tsl);
}

void TF_Scrk_Sele::FormActivate()
{
    // One dialog serves both kinds, so the title must be set on every activation.
    setWindowTitle(request.kind == ProductionKind::Return ? QStringLiteral("生产退库商品设置")
                                                          : QStringLiteral("生产入库商品设置"));
    // Shown only: the default warehouse's stock, whichever warehouse the document names.
    showLine(request.goodsCode, StockQtyText(DefaultWarehouseCode(), request.goodsCode), request.cost, request.qty);
}

Outcome<> TF_Scrk_Sele::checkLine()
{
    return CheckProductionQuantity(tsl->value());
}

Outcome<> TF_Scrk_Sele::takeLine()
{
    // The cost is read back from its read-only box, so the operator can change only the quantity.
    result = ProductionLineResult{tgpjjj->value(), tsl->value()};
    return Outcome<>::Ok();
}

std::optional<ProductionLineResult> EditProductionLine(const ProductionLineRequest& request, QWidget*)
{
    return ExecLineDialog(Kept(F_Scrk_Sele), request);
}

} // namespace production
