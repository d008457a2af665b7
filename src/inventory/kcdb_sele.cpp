#include "inventory/kcdb_sele.h"

#include "core/ledger.h"
#include "core/query.h"
#include "inventory/engine/kcdb_rules.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kcdb_Sele> F_Kcdb_Sele;

TF_Kcdb_Sele::TF_Kcdb_Sele(QWidget* parent)
    : TForm(QStringLiteral("F_Kcdb_Sele"), QStringLiteral("商品信息(库存调拨)"), parent)
{
    auto* box = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* grid = new QGridLayout(box);
    gsn = AddInfo(grid, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(grid, 1, 0, QStringLiteral("商品名称："), QStringLiteral("gname"));
    ggname = AddInfo(grid, 2, 0, QStringLiteral("规格型号："), QStringLiteral("ggname"));
    dwname = AddInfo(grid, 3, 0, QStringLiteral("单        位："), QStringLiteral("dwname"));
    colorname = AddInfo(grid, 4, 0, QStringLiteral("颜        色："), QStringLiteral("colorname"));
    gsccs = AddInfo(grid, 5, 0, QStringLiteral("生产厂商："), QStringLiteral("gsccs"));
    gbz = AddInfo(grid, 6, 0, QStringLiteral("备        注："), QStringLiteral("gbz"));
    gkc = AddInfo(grid, 7, 0, QStringLiteral("当前库存："), QStringLiteral("gkc"));
    SetRole(gkc, QStringLiteral("alert"));
    tsl = new CurrencyEdit(this, QStringLiteral("tsl"));
    tsl->setMaxLength(9);
    auto* qty = new QGridLayout;
    AddField(qty, 0, 0, QStringLiteral("数量："), tsl);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    ConfirmOnEnter(this, btnOK);
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { reject(); });
    auto* l = new QVBoxLayout(this);
    l->addWidget(box);
    l->addLayout(qty);
    l->addLayout(ButtonBar({btnOK, btnCancel}));
}

std::optional<Money> TF_Kcdb_Sele::run(const TransferLineRequest& r)
{
    load(r);
    exec();
    return std::exchange(result_, std::nullopt);
}

void TF_Kcdb_Sele::load(const TransferLineRequest& r)
{
    result_.reset();
    Query g(QStringLiteral("Q_KcdbSeleGoods"));
    g.setSql(QStringLiteral("select g_sn, g_name, gg_name, dw_name, g_sccs, color_name, g_bz from kzm_goods where g_sn=? "
                            "order by id limit 1"),
             {r.goods});
    g.open();
    QLabel* labels[] = {gsn, gname, ggname, dwname, gsccs, colorname, gbz};
    for (int i = 0; i < 7; ++i) labels[i]->setText(g.isEmpty() ? QString() : g.text(0, i));
    gkc->setText(StockQtyText(r.warehouse, r.goods));
    ApplyQtyDecimals(tsl);
    tsl->setValue(r.qty);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Kcdb_Sele::btnOKClick()
{
    const Outcome<> ok = CheckTransferQty(gkc->text(), tsl->value());
    if (!ok) {
        ShowInfo(ok.refusal());
        tsl->setFocus();
        return;
    }
    result_ = tsl->value();
    closeWithoutAsking();
}

} // namespace inventory
