#include "inventory/kccx_sele.h"

#include "inventory/engine/kccx_jth_rules.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "platform/openers.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kccx_Sele> F_Kccx_Sele;

TF_Kccx_Sele::TF_Kccx_Sele(QWidget* parent) : TForm(QStringLiteral("F_Kccx_Sele"), QStringLiteral("输入参考进货数量"), parent)
{
    auto* g = new QGridLayout;
    gsn = AddInfo(g, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(g, 0, 1, QStringLiteral("商品名称："), QStringLiteral("gname"));
    ggname = AddInfo(g, 1, 0, QStringLiteral("产品规格："), QStringLiteral("ggname"));
    dwname = AddInfo(g, 1, 1, QStringLiteral("单位："), QStringLiteral("dwname"));
    colorname = AddInfo(g, 2, 0, QStringLiteral("颜色："), QStringLiteral("colorname"));
    gkc = AddInfo(g, 2, 1, QStringLiteral("当前库存："), QStringLiteral("gkc"));
    gbz = AddInfo(g, 3, 0, QStringLiteral("备注："), QStringLiteral("gbz"));
    gsccs = AddInfo(g, 3, 1, QStringLiteral("生产厂商："), QStringLiteral("gsccs"));
    lsl = MakeLabel(this, QStringLiteral("参考进货数量："), QStringLiteral("lsl"));
    tsl = new CurrencyEdit(this, QStringLiteral("tsl"));
    tsl->setDecimalPlaces(0);
    g->addWidget(lsl, 4, 0);
    g->addWidget(tsl, 4, 1);
    auto* hint = MakeLabel(this, QStringLiteral("(数量只作为一个进货或退货的参考，不修改实际库存)"));
    SetRole(hint, QStringLiteral("hint"));
    g->addWidget(hint, 5, 0, 1, 4);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    ConfirmOnEnter(this, btnOK);
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(ButtonBar({btnOK, btnCancel}));
}

bool TF_Kccx_Sele::run(const ReferenceEntryRequest& request)
{
    load(request);
    exec();
    return saved_;
}

void TF_Kccx_Sele::load(const ReferenceEntryRequest& request)
{
    request_ = request;
    saved_ = false;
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
    gkc->setText(g ? shown.stock.toString() : QString());
    gbz->setText(shown.note);
    gsccs->setText(shown.maker);
    ApplyQtyDecimals(tsl);
    tsl->setValue(request.modify && shown.stored ? *shown.stored : Money::fromInt64(1));
}

void TF_Kccx_Sele::btnOKClick()
{
    if (!tsl->isValid()) {
        ShowInfo(QStringLiteral("参考数量必须是0到99999之间的数！"));
        return;
    }
    const Outcome<> ok = SaveReference(request_.kind, request_.goods, tsl->value());
    if (!ok) {
        ShowInfo(ok.refusal());
        return;
    }
    saved_ = true;
    closeWithoutAsking();
}

bool EnterReference(QWidget*, const QString& kind, const QString& goods, const QString& existsQuestion)
{
    ReferenceEntryRequest r{kind, goods, false};
    if (ReferenceRowExists(kind, goods)) {
        if (!AskYesNo(existsQuestion)) return false;
        r.modify = true;
    }
    return Kept(F_Kccx_Sele)->run(r);
}

} // namespace inventory
