/*
 * Asks for the price of one quoted article while showing its number, name and preset prices.
 * AskQuotePrice puts the request into a kept dialog and runs it modally; FormActivate loads the
 * goods and the starting price from that request, and btnOKClick stores the checked price in
 * result. Adding and modifying use two windows of the same behaviour with different instance
 * names.
 */
#include "daily/bjgl_sele.h"

#include "core/dcomm.h"
#include "core/query.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

#include "daily/engine/namespace.h"

namespace daily {

QPointer<TF_Bjgl_Sele> F_Bjgl_Sele;
QPointer<TF_Bjgl_Modi> F_Bjgl_Modi;

QString QuotePriceLabel(QuoteSide side)
{
    return side == QuoteSide::Customer ? QStringLiteral("我方报价：") : QStringLiteral("供货商报价：");
}

TF_Bjgl_Sele::TF_Bjgl_Sele(QWidget* parent, const QString& instanceName)
    : TForm(instanceName, QStringLiteral("报价商品信息"), parent)
{
    auto* box = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(box);
    gsn = AddInfo(g, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(g, 1, 0, QStringLiteral("商品名称："), QStringLiteral("gname"));
    gjj = AddInfo(g, 2, 0, QStringLiteral("预设进价："), QStringLiteral("gjj"));
    gsj = AddInfo(g, 3, 0, QStringLiteral("预设售价："), QStringLiteral("gsj"));
    // This text is only a start value; FormActivate replaces it with the label of the request's
    // side.
    lBj = MakeLabel(this, QStringLiteral("我方报价："), QStringLiteral("lBj"));
    tgsj = new CurrencyEdit(this, QStringLiteral("tgsj"));
    tgsj->setAmount(true);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(lBj);
    priceRow->addWidget(tgsj, 1);
    priceRow->addWidget(MakeLabel(this, QStringLiteral("元")));
    auto* l = new QVBoxLayout(this);
    l->addWidget(box);
    l->addLayout(priceRow);
    l->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(340, 230);
}

// Depends on request being set before the dialog is shown. The preset prices are read from
// kzm_goods, but the editable price comes from the request. For goods preset at 10.00 whose line
// was staged at 9.50, modifying shows 10.00 as the preset sale price and 9.50 in the edit.
void TF_Bjgl_Sele::FormActivate()
{
    result.reset();
    Query q(QStringLiteral("QuoteGoods"));
    q.setSql(QStringLiteral("select g_sn, g_name, g_jj, g_sj from kzm_goods where g_sn=?"), {request.goodsCode});
    q.open();
    gsn->setText(q.str(QStringLiteral("g_sn")));
    gname->setText(q.str(QStringLiteral("g_name")));
    gjj->setText(FormatAmount(q.money(QStringLiteral("g_jj"))));
    gsj->setText(FormatAmount(q.money(QStringLiteral("g_sj"))));
    lBj->setText(request.priceLabel);
    ApplyAmountDecimals(tgsj);
    tgsj->setValue(request.price);
    tgsj->setFocus();
    // With the whole price selected, the first key typed replaces it.
    tgsj->selectAll();
}

void TF_Bjgl_Sele::btnOKClick()
{
    const Money price = tgsj->value();
    // Both tests must pass: the edit's content must be valid and the price must satisfy
    // CheckQuotePrice. If only the content is invalid, the general message appears; if the price
    // check refuses, its own reason is shown. Either way the dialog stays open and result stays
    // empty.
    if (const auto ok = CheckQuotePrice(price); !tgsj->isValid() || !ok) {
        ShowInfo(ok ? QStringLiteral("报价不正确，重新输入！") : ok.refusal());
        tgsj->setFocus();
        return;
    }
    result = price;
    closeWithoutAsking();
}

TF_Bjgl_Modi::TF_Bjgl_Modi(QWidget* parent) : TF_Bjgl_Sele(parent, QStringLiteral("F_Bjgl_Modi")) {}

// Returns no price when the dialog is left without a confirmed one, and callers then change
// nothing. The request has to be assigned before exec(), since FormActivate reads it. Taking the
// result with exchange leaves no old price in the kept window.
std::optional<Money> AskQuotePrice(const QuotePriceRequest& request, QuotePriceUse use)
{
    TF_Bjgl_Sele* d = use == QuotePriceUse::Add ? static_cast<TF_Bjgl_Sele*>(Kept(F_Bjgl_Sele))
                                                : static_cast<TF_Bjgl_Sele*>(Kept(F_Bjgl_Modi));
    d->request = request;
    d->exec();
    return std::exchange(d->result, std::nullopt);
}

} // namespace daily
