/*
 * Lets the user replace the average cost of one goods item in one warehouse. run() shows the
 * current values and returns stored_, which btnOKClick sets after CorrectWarehouseCost has
 * accepted the new price; a refusal is shown and the dialog stays open for another try.
 */
#include "inventory/kccx_jj.h"

#include "core/numfmt.h"
#include "inventory/engine/kccx_rules.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "inventory/engine/namespace.h"

namespace inventory {

QPointer<TF_Kccx_Jj> F_Kccx_Jj;

TF_Kccx_Jj::TF_Kccx_Jj(QWidget* parent) : TForm(QStringLiteral("F_Kccx_Jj"), QStringLiteral("修改当前库存均价"), parent)
{
    auto* grid = new QGridLayout;
    gsn = AddInfo(grid, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(grid, 1, 0, QStringLiteral("商品名称："), QStringLiteral("gname"));
    gkc = AddInfo(grid, 2, 0, QStringLiteral("所在仓库："), QStringLiteral("gkc"));
    gbz = AddInfo(grid, 3, 0, QStringLiteral("当前均价："), QStringLiteral("gbz"));
    txjj = new CurrencyEdit(this, QStringLiteral("txjj"));
    txjj->setAmount(true);
    txjj->setDecimalPlaces(4); // a cost price keeps its four places
    txjj->setNegativeAllowed(false);
    AddField(grid, 4, 0, QStringLiteral("新均价："), txjj);
    auto* note = MakeLabel(this, QStringLiteral("(注意：因为成本均价是由程序累计计算得到，在计算销售利润的时候会用到。所以，成本均价\r"
                                                "             不建议经常手动修改。)"));
    SetRole(note, QStringLiteral("hint"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("退出"), Qt::Key_Escape, [this] { reject(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(grid);
    l->addWidget(note);
    l->addLayout(ButtonBar({btnOK, btnCancel}));
}

bool TF_Kccx_Jj::run(const CostCorrectionRequest& r)
{
    r_ = r;
    // Cleared for each run, so leaving with Escape returns false even after an earlier success.
    stored_ = false;
    gsn->setText(r.goods);
    gname->setText(r.goodsName);
    gkc->setText(r.warehouseName);
    gbz->setText(FormatAmount(r.cost));
    // Starts from the present cost, so a small correction needs no retyping.
    txjj->setValue(r.cost);
    txjj->setFocus();
    exec();
    return stored_;
}

void TF_Kccx_Jj::btnOKClick()
{
    // Tests the text, not the value, to tell an emptied field from a typed 0, which passes this
    // check.
    if (txjj->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("新均价不能为空！"));
        return;
    }
    // Warehouse and goods come from the request kept by run(), not from the labels; the price is
    // handed over as text.
    const Outcome<int> done = CorrectWarehouseCost(r_.warehouse, r_.goods, txjj->value().toString());
    if (!done) {
        ShowInfo(done.refusal());
        return;
    }
    // Set before closing, because run() reads it as soon as exec() returns.
    stored_ = true;
    closeWithoutAsking();
}

} // namespace inventory
