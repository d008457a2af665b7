#include "inventory/bsby_sele.h"

#include "core/ledger.h"
#include "core/query.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Bsby_Sele> F_Bsby_Sele;

TF_Bsby_Sele::TF_Bsby_Sele(QWidget* parent)
    : TForm(QStringLiteral("F_Bsby_Sele"), QStringLiteral("商品信息(商品报损)"), parent)
{
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    gsn = AddInfo(g, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(g, 0, 1, QStringLiteral("商品名称："), QStringLiteral("gname"));
    ggname = AddInfo(g, 1, 0, QStringLiteral("规格型号："), QStringLiteral("ggname"));
    dwname = AddInfo(g, 1, 1, QStringLiteral("单        位："), QStringLiteral("dwname"));
    colorname = AddInfo(g, 2, 0, QStringLiteral("颜        色："), QStringLiteral("colorname"));
    gsccs = AddInfo(g, 2, 1, QStringLiteral("生产厂商："), QStringLiteral("gsccs"));
    gbz = AddInfo(g, 3, 0, QStringLiteral("备        注："), QStringLiteral("gbz"));
    gkc = AddInfo(g, 3, 1, QStringLiteral("当前库存："), QStringLiteral("gkc"));
    SetRole(gkc, QStringLiteral("alert"));
    tsl = new CurrencyEdit(info, QStringLiteral("tsl"));
    tsl->setMaxLength(9);
    tnote = MakeEdit(info, QStringLiteral("tnote"), 64);
    RefusePunctuation(tnote);
    AddField(g, 4, 0, QStringLiteral("数量："), tsl);
    AddField(g, 5, 0, QStringLiteral("备注："), tnote, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    ConfirmOnEnter(this, btnOK);
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(520, 260);
}

void TF_Bsby_Sele::FormActivate()
{
    setWindowTitle(request.kind == LossKind::Overflow ? QStringLiteral("商品信息(商品报溢)")
                                                      : QStringLiteral("商品信息(商品报损)"));
    Query g(QStringLiteral("LossLineGoods"));
    g.setSql(QStringLiteral("select * from kzm_goods where g_sn=? order by id limit 1"), {request.goodsCode});
    g.open();
    auto text = [&](const char* column) { return g.isEmpty() ? QString() : g.str(QString::fromLatin1(column)); };
    gsn->setText(request.goodsCode);
    gname->setText(text("g_name"));
    ggname->setText(text("gg_name"));
    dwname->setText(text("dw_name"));
    colorname->setText(text("color_name"));
    gsccs->setText(text("g_sccs"));
    gbz->setText(text("g_bz"));
    gkc->setText(StockQtyText(request.warehouseCode, request.goodsCode));
    ApplyQtyDecimals(tsl);
    tsl->setValue(request.qty);
    tnote->setText(request.note);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Bsby_Sele::btnOKClick()
{
    const Money qty = tsl->value();
    if (const auto ok = CheckLossQuantity(qty); !ok) {
        ShowInfo(ok.refusal());
        tsl->setFocus();
        return;
    }
    result = LossLineResult{qty, tnote->text().trimmed()};
    closeWithoutAsking();
}

std::optional<LossLineResult> EditLossLine(const LossLineRequest& request, QWidget*)
{
    TF_Bsby_Sele* w = Kept(F_Bsby_Sele);
    w->request = request;
    w->result.reset();
    w->exec();
    return std::exchange(w->result, std::nullopt);
}

} // namespace inventory
