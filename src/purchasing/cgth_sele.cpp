/*
 * Asks for the price and quantity of one return line and writes nothing to the database itself.
 * Each showing fills the fields from `request`; the lists below share the same two edits and can
 * overwrite them with a listed row. Confirmed values are checked by checkLine, stored in `result`
 * by takeLine and handed back by EditReturnLine.
 */
#include "purchasing/cgth_sele.h"

#include "core/datamodule.h"
#include "platform/decimals.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "purchasing/cgjh_sele.h"
#include "purchasing/engine/cgth_rules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>

#include "purchasing/engine/namespace.h"

namespace purchasing {

QPointer<TF_Cgth_Sele> F_Cgth_Sele;

namespace {

Query* ReturnHistory()
{
    return F_DataModule->query(QStringLiteral("Q_JhLs"));
}

} // namespace

TF_Cgth_Sele::TF_Cgth_Sele(QWidget* parent)
    : TLineDialog(QStringLiteral("F_Cgth_Sele"), QStringLiteral("商品信息(采购退货)"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    placeGoods(g, GoodsInPairs());
    SetRole(gkc, QStringLiteral("alert"));
    tgpjjj = new CurrencyEdit(info, QStringLiteral("tgpjjj"));
    tgpjjj->setAmount(true);
    // Must come before tsl is formatted, placed in the grid and passed to the lists below.
    makeQuantity(info);
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
    AddField(g, 4, 0, QStringLiteral("退货单价："), tgpjjj);
    AddField(g, 4, 1, QStringLiteral("数量："), tsl);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    lists_ = new PurchaseLineLists(this, ReturnHistory(), F_DataModule->ownQuery(this, QStringLiteral("Q_Zjbj")),
                                   tgpjjj, tsl);
    cxPage = lists_->page;
    cxGridJh = lists_->history;
    cxGridBj = lists_->quotations;

    addPart(info);
    addPart(cxPage, 1);
    finishLayout();
    resize(560, 480);
}

void TF_Cgth_Sele::FormActivate()
{
    const QString& goods = request.goodsCode;
    // Comes first because goodsMoney reads from the goods loaded here.
    showGoods(goods);
    gkc->setText(goodsMoney(QStringLiteral("g_kc")).toString());
    tgpjjj->setValue(DefaultReturnPrice(goods));
    // The quantity typed last stays for the same goods only: another goods
    // starts at 1, not at the quantity of the line before.
    if (quantityGoods_ != goods) tsl->setValue(Money(1));
    // Typing 5 for goods A makes the next new line of A start at 5, and one of B at 1. A quantity
    // loaded by Modify stays in the field the same way.
    quantityGoods_ = goods;

    lists_->open(goods, request.supplierCode);

    // Runs after the defaults so that the existing line's own price and quantity win.
    if (request.mode == ReturnLineRequest::Mode::Modify) {
        tgpjjj->setValue(request.price);
        tsl->setValue(request.quantity);
    }
    tsl->setFocus();
    ApplyAmountDecimals(tgpjjj);
    ApplyQtyDecimals(tsl);
}

void TF_Cgth_Sele::FormClose()
{
    lists_->close();
}

Outcome<> TF_Cgth_Sele::checkLine()
{
    return CheckReturnLineValues(tgpjjj->value(), tsl->value());
}

Outcome<> TF_Cgth_Sele::takeLine()
{
    // Makes no checks of its own; the limits on price and quantity belong in checkLine.
    result = ReturnLineResult{tgpjjj->value(), tsl->value()};
    return Outcome<>::Ok();
}

void TF_Cgth_Sele::takeHistoryRow()
{
    lists_->takeHistoryRow();
}

void TF_Cgth_Sele::takeQuotationRow()
{
    lists_->takeQuotationRow();
}

void TF_Cgth_Sele::openSearch()
{
    lists_->openSearch();
}

std::optional<ReturnLineResult> EditReturnLine(const ReturnLineRequest& request, QWidget*)
{
    // The dialog is held in F_Cgth_Sele, and the remembered quantity lasts only as long as that
    // object does.
    return ExecLineDialog(Kept(F_Cgth_Sele), request);
}

} // namespace purchasing
