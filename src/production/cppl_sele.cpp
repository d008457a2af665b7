/*
 * Shows one formula line for adding or changing and stores it. FormActivate fills the fields from
 * request, checkLine judges warehouse and quantity, and takeLine writes the line and leaves its id
 * in result. One window serves both modes, so request must be complete before it is shown.
 */
#include "production/cppl_sele.h"

#include "core/dcomm.h"
#include "core/ledger.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "production/engine/cppl_rules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Cppl_Sele> F_Cppl_Sele;

TF_Cppl_Sele::TF_Cppl_Sele(QWidget* parent) : TLineDialog(QStringLiteral("F_Cppl_Sele"), QStringLiteral("修改配料"), parent)
{
    auto* box = new QGroupBox(QStringLiteral("配料信息"), this);
    auto* grid = new QGridLayout(box);
    placeGoods(grid, GoodsInPairs({{GoodsInfo::Stock, 3, 0, 1, QStringLiteral("当前库存：")}, {GoodsInfo::Note, 3, 1}}));
    SetRole(gkc, QStringLiteral("alert"));
    makeQuantity(this);
    setRefusalFocus(tsl);
    comCk = MakeCombo(this, QStringLiteral("comCk"));
    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, QStringLiteral("配料数量："), tsl);
    AddField(fields, 0, 1, QStringLiteral("配料所在仓库："), comCk);
    auto* note = MakeLabel(this, QStringLiteral("注：配料所在仓库选择后，生产产品时配料数量将从选择的仓库中减去"));
    SetRole(note, QStringLiteral("info"));
    fields->addWidget(note, 1, 0, 1, 4);
    addPart(box);
    addPart(fields);
    finishLayout();
}

// Sets every field again for each showing, since the window may still hold the values of the line
// before.
void TF_Cppl_Sele::FormActivate()
{
    const bool adding = request.mode == FormulaLineRequest::Mode::Add;
    setWindowTitle(adding ? QStringLiteral("添加配料") : QStringLiteral("修改配料"));
    showGoods(request.material);
    gkc->setText(StockQtyTextOrAll(QString(), request.material, QStringLiteral("all")));
    FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
    // The combo must be filled before a code can be selected in it. Refilling on each showing also
    // picks up warehouses added meanwhile.
    SelectComboCode(comCk, adding ? kFormulaWarehouse : request.warehouse);
    ApplyQtyDecimals(tsl);
    tsl->setValue(adding ? Money::fromInt64(1) : request.qtyPerUnit);
    tsl->setFocus();
    tsl->selectAll();
}

Outcome<> TF_Cppl_Sele::checkLine()
{
    return CheckFormulaLine(CurrentComboCode(comCk), tsl->value());
}

// A refusal is passed on with its text and leaves result alone. Adding yields the id of the new
// line; changing keeps the line, so its id is the one requested.
Outcome<> TF_Cppl_Sele::takeLine()
{
    const QString warehouse = CurrentComboCode(comCk);
    if (request.mode == FormulaLineRequest::Mode::Add) {
        const Outcome<qint64> added = AddFormulaLine(request.product, request.material, warehouse, tsl->value());
        if (!added) return Outcome<>::Refused(added.refusal());
        result = *added;
        return Outcome<>::Ok();
    }
    if (const Outcome<> changed = ChangeFormulaLine(request.lineId, warehouse, tsl->value()); !changed) return changed;
    result = request.lineId;
    return Outcome<>::Ok();
}

std::optional<qint64> EditFormulaLine(const FormulaLineRequest& request, QWidget*)
{
    return ExecLineDialog(Kept(F_Cppl_Sele), request);
}

} // namespace production
