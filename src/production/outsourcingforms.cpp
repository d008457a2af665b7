/*
 * Holds the pieces the outsourcing windows share: reading a combo's code, the material columns,
 * the quantity dialog and the printed form's setup. The dialog works from a request its caller
 * fills in before showing it: the material is displayed, the quantity checked, then handed to the
 * request's accept function, and only an accepted quantity becomes the result.
 */
#include "production/outsourcingforms.h"

#include "core/comm.h"
#include "core/datamodule.h"
#include "core/query.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "core/numfmt.h"
#include "platform/report.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "production/engine/namespace.h"

namespace production {

// The action item becomes an empty code, so a caller's test for an empty code covers it too.
QString OutsourcingComboCode(const QComboBox* c)
{
    const QString code = CurrentComboCode(c);
    return code == QStringLiteral("-1") ? QString() : code;
}

// Only the captions of the last two columns vary; their fields stay pl_zsl and pl_zcb. These two
// are summed in the footer, the per-unit figures are not.
void OutsourcingMaterialColumns(DataGrid* g, const QString& qtyCaption, const QString& costCaption)
{
    g->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("材料编号"), 110).count(QStringLiteral("记录数："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("材料名称"), 200);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    g->addColumn(QStringLiteral("pl_sl"), QStringLiteral("单位数量"), 80).quantity();
    g->addColumn(QStringLiteral("pl_cb"), QStringLiteral("单位成本"), 90).money();
    g->addColumn(QStringLiteral("pl_zsl"), qtyCaption, 90).quantity().sum();
    g->addColumn(QStringLiteral("pl_zcb"), costCaption, 100).money().sum();
}

// The shape is used up here except for refuseZero, which checkLine needs later.
TMaterialQtyDialog::TMaterialQtyDialog(const MaterialQtyShape& shape, QWidget* parent)
    : TLineDialog(shape.instanceName, shape.caption, parent), refuseZero_(shape.refuseZero)
{
    // In a part of its own (as the goods box of the purchase and sale line
    // dialogs), so that a wrapped goods name tells the dialog its height.
    auto* part = new QWidget(this);
    auto* fields = new QGridLayout(part);
    fields->setContentsMargins(0, 0, 0, 0);
    addPart(part);
    QList<GoodsInfoPlace> places;
    const std::pair<GoodsInfo, QString> facts[] = {
        {GoodsInfo::Code, shape.codeCaption}, {GoodsInfo::Name, shape.nameCaption},
        {GoodsInfo::Spec, QString()},         {GoodsInfo::Unit, QString()},
        {GoodsInfo::Maker, QString()},        {GoodsInfo::Colour, QString()},
        {GoodsInfo::Stock, QString()},        {GoodsInfo::Note, QString()}};
    int row = 0;
    // The counter gives both the grid row and the object name, info0 to info7. It ends at 8, so
    // the quantity stands in row 8 and a hint in row 9; a fact added to the list moves both down.
    for (const auto& [info, caption] : facts) {
        places.append({info, row, 0, 1, caption, QStringLiteral("info%1").arg(row)});
        ++row;
    }
    placeGoods(fields, places);
    AddField(fields, row, 0, shape.qtyCaption, makeQuantity(this));
    if (!shape.hint.isEmpty()) {
        auto* hint = MakeLabel(this, shape.hint);
        SetRole(hint, QStringLiteral("hint"));
        fields->addWidget(hint, row + 1, 0, 1, 2);
    }
    finishLayout();
}

void TMaterialQtyDialog::FormActivate()
{
    // The goods have to be shown first, since the stock figure g_kc is then read from them.
    showGoods(request.material);
    // Up to four decimals without trailing zeros: 12.50 shows as 12.5.
    gkc->setText(FormatFloat(QStringLiteral("0.####"), goodsMoney(QStringLiteral("g_kc"))));
    // Decimals are set before the value, so that the quantity is entered at the precision in
    // force.
    ApplyQtyDecimals(tsl);
    tsl->setValue(request.qty);
}

Outcome<> TMaterialQtyDialog::checkLine()
{
    // Only zero is refused, and only when the shape asks for it; a negative quantity such as -3
    // passes.
    if (refuseZero_ && tsl->value().isZero()) return Outcome<>::Refused(QStringLiteral("物料数量不能为0！"));
    return Outcome<>::Ok();
}

Outcome<> TMaterialQtyDialog::takeLine()
{
    // accept writes before result is set, so a refusal leaves result as it was. The caller has to
    // supply accept: calling an empty std::function throws.
    if (const Outcome<> ok = request.accept(tsl->value()); !ok) return ok;
    result = tsl->value();
    return Outcome<>::Ok();
}

void SetProcessorVariables(Report& r, const QString& processor)
{
    Query s(QStringLiteral("OutsourcingProcessor"));
    // Ordering by id settles which row is used should a code occur more than once.
    s.setSql(QStringLiteral("select ghs_name, ghs_lxr, ghs_tele, ghs_address from kzm_ghsxx where ghs_sn=? order by id"),
             {processor});
    s.open();
    r.setVariable(QStringLiteral("ghsName"), s.str(QStringLiteral("ghs_name")));
    r.setVariable(QStringLiteral("ghsLxr"), s.str(QStringLiteral("ghs_lxr")));
    r.setVariable(QStringLiteral("ghsTele"), s.str(QStringLiteral("ghs_tele")));
    r.setVariable(QStringLiteral("ghsAddress"), s.str(QStringLiteral("ghs_address")));
    r.setVariable(QStringLiteral("comName"), CompanyName);
    r.setVariable(QStringLiteral("comTele"), CompanyPhone);
    r.setVariable(QStringLiteral("comAddress"), CompanyAddress);
}

// The load function fills the report and opens its data. Q_GoodsPrin may be closed only after the
// preview returns, because the form draws its rows from it.
void PreviewOutsourcingForm(QWidget* parent, const std::function<void(Report&)>& load)
{
    Report r;
    load(r);
    r.preview(parent);
    F_DataModule->Q_GoodsPrin->close();
}

} // namespace production
