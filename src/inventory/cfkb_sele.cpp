#include "inventory/cfkb_sele.h"

#include "core/query.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Cfkb_Sele> F_Cfkb_Sele;
QPointer<TF_Cfkb_Sele2> F_Cfkb_Sele2;

CfkbLineDialog::CfkbLineDialog(CfkbKind kind, const QString& instanceName, QWidget* parent)
    : TForm(instanceName, kind == CfkbKind::Split ? QStringLiteral("商品信息(商品拆分)") : QStringLiteral("商品信息(商品捆绑)"),
            parent),
      kind_(kind)
{
    const bool split = kind == CfkbKind::Split;
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* g = new QGridLayout(info);
    gsn = AddInfo(g, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(g, 0, 1, QStringLiteral("商品名称："), QStringLiteral("gname"));
    ggname = AddInfo(g, 1, 0, QStringLiteral("规格型号："), QStringLiteral("ggname"));
    dwname = AddInfo(g, 1, 1, QStringLiteral("单        位："), QStringLiteral("dwname"));
    gsccs = AddInfo(g, 2, 0, QStringLiteral("生产厂商："), QStringLiteral("gsccs"));
    colorname = AddInfo(g, 2, 1, QStringLiteral("颜        色："), QStringLiteral("colorname"));
    gkc = AddInfo(g, 3, 0, QStringLiteral("当前库存："), QStringLiteral("gkc"));
    gbz = AddInfo(g, 3, 1, QStringLiteral("备        注："), QStringLiteral("gbz"));
    int row = 4;
    if (split) gscjj = AddInfo(g, row++, 0, QStringLiteral("预设进价："), QStringLiteral("gscjj"));
    tgpjjj = new CurrencyEdit(info, QStringLiteral("tgpjjj"));
    tgpjjj->setMaxLength(9);
    tgpjjj->setAmount(true);
    tsl = new CurrencyEdit(info, QStringLiteral("tsl"));
    tsl->setMaxLength(9);
    tsl->setDisplayFormat(QStringLiteral("0.00;-0.00"));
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
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    ConfirmOnEnter(this, btnOK);
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(ButtonBar({btnOK, btnCancel}));
    resize(520, 280);
}

void CfkbLineDialog::FormActivate()
{
    Query g(QStringLiteral("SplitBundleLineGoods"));
    g.setSql(QStringLiteral("select * from kzm_goods where g_sn=? order by id limit 1"), {request.goods});
    g.open();
    auto text = [&](const char* column) { return g.isEmpty() ? QString() : g.str(QString::fromLatin1(column)); };
    gsn->setText(request.goods);
    gname->setText(text("g_name"));
    ggname->setText(text("gg_name"));
    dwname->setText(text("dw_name"));
    gsccs->setText(text("g_sccs"));
    colorname->setText(text("color_name"));
    gkc->setText(g.isEmpty() ? QString() : g.money(QStringLiteral("g_kc")).toString());
    gbz->setText(text("g_bz"));
    if (gscjj) gscjj->setText(FormatYuan(g.isEmpty() ? Money() : g.money(QStringLiteral("g_scjj"))));
    ApplyAmountDecimals(tgpjjj);
    ApplyQtyDecimals(tsl);
    if (comCk)
        FillCodeCombo(comCk, QStringLiteral("kzm_ckxx"), QStringLiteral("ck_name"), QStringLiteral("ck_sn"), QStringLiteral("id"));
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

void CfkbLineDialog::btnOKClick()
{
    const Money qty = tsl->value();
    if (const Outcome<> ok = CheckLineQty(qty); !ok) {
        ShowInfo(ok.refusal());
        tsl->setFocus();
        return;
    }
    result = SplitBundleLine{tgpjjj->value(), qty, comCk ? CurrentComboCode(comCk) : request.warehouseCode};
    closeWithoutAsking();
}

TF_Cfkb_Sele::TF_Cfkb_Sele(QWidget* parent) : CfkbLineDialog(CfkbKind::Split, QStringLiteral("F_Cfkb_Sele"), parent) {}

TF_Cfkb_Sele2::TF_Cfkb_Sele2(QWidget* parent) : CfkbLineDialog(CfkbKind::Bundle, QStringLiteral("F_Cfkb_Sele2"), parent) {}

std::optional<SplitBundleLine> EditSplitBundleLine(const SplitBundleLineRequest& request, QWidget*)
{
    CfkbLineDialog* w = request.kind == CfkbKind::Split ? static_cast<CfkbLineDialog*>(Kept(F_Cfkb_Sele))
                                                        : static_cast<CfkbLineDialog*>(Kept(F_Cfkb_Sele2));
    w->request = request;
    w->result.reset();
    w->exec();
    return std::exchange(w->result, std::nullopt);
}

} // namespace inventory
