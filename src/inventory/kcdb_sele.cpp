/*
 * Asks for the quantity of one goods item to transfer, showing the item and its stock in the
 * sending warehouse. EditTransferLine hands the request to the dialog; load keeps it and
 * FormActivate fills the fields from it. checkLine tests the typed quantity against the stock
 * shown, and takeLine puts it in result, which otherwise stays empty.
 */
#include "inventory/kcdb_sele.h"

#include "core/ledger.h"
#include "inventory/engine/kcdb_rules.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QGroupBox>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kcdb_Sele> F_Kcdb_Sele;

TF_Kcdb_Sele::TF_Kcdb_Sele(QWidget* parent)
    : TF_Kcdb_Sele(QStringLiteral("F_Kcdb_Sele"), QStringLiteral("商品信息(库存调拨)"), parent)
{
}

TF_Kcdb_Sele::TF_Kcdb_Sele(const QString& instanceName, const QString& caption, QWidget* parent)
    : TLineDialog(instanceName, caption, parent)
{
    auto* box = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* grid = new QGridLayout(box);
    // One column, the stock last.
    int row = 0;
    QList<GoodsInfoPlace> column;
    for (GoodsInfo info : {GoodsInfo::Code, GoodsInfo::Name, GoodsInfo::Spec, GoodsInfo::Unit, GoodsInfo::Colour,
                           GoodsInfo::Maker, GoodsInfo::Note, GoodsInfo::Stock})
        column.append({info, row++, 0});
    placeGoods(grid, column);
    SetRole(gkc, QStringLiteral("alert"));
    makeQuantity(this);
    setRefusalFocus(tsl);
    auto* qty = new QGridLayout;
    AddField(qty, 0, 0, QStringLiteral("数量："), tsl);
    addPart(box);
    addPart(qty);
    finishLayout();
}

// Empties result before the fields are filled, so leaving the dialog cannot hand back the quantity
// of an earlier request.
void TF_Kcdb_Sele::load(const TransferLineRequest& r)
{
    request = r;
    result.reset();
    FormActivate();
}

void TF_Kcdb_Sele::FormActivate()
{
    showGoods(request.goods);
    gkc->setText(StockQtyText(request.warehouse, request.goods));
    ApplyQtyDecimals(tsl);
    tsl->setValue(request.qty);
    tsl->setFocus();
    tsl->selectAll();
}

// Compares with the stock text FormActivate put in gkc; the stock is not read again here.
Outcome<> TF_Kcdb_Sele::checkLine()
{
    return CheckTransferQty(gkc->text(), tsl->value());
}

Outcome<> TF_Kcdb_Sele::takeLine()
{
    result = tsl->value();
    return Outcome<>::Ok();
}

std::optional<Money> EditTransferLine(const TransferLineRequest& request, QWidget*)
{
    return ExecLineDialog(Kept(F_Kcdb_Sele), request);
}

} // namespace inventory
