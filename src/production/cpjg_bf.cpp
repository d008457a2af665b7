/*
 * Shows one product line as fixed text and takes its new scrapped total. run() stores the request,
 * clears the previous answer and shows the form modally; activation fills the labels from the
 * stored request, and confirming posts through SetProductScrap before the answer is recorded for
 * run() to return. The form object can be run again, so request_ and done_ hold only the current
 * showing.
 */
#include "production/cpjg_bf.h"

#include "platform/decimals.h"
#include "platform/msgbox.h"
#include "production/engine/cpjg_bf_posting.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "production/engine/namespace.h"

namespace production {

QPointer<TF_Cpjg_Bf> F_Cpjg_Bf;

TF_Cpjg_Bf::TF_Cpjg_Bf(QWidget* parent) : TForm(QStringLiteral("F_Cpjg_Bf"), QStringLiteral("产品报废"), parent)
{
    auto* g = new QGridLayout;
    gsn = AddInfo(g, 0, 0, QStringLiteral("商品编号："), QStringLiteral("gsn"));
    gname = AddInfo(g, 0, 1, QStringLiteral("商品名称："), QStringLiteral("gname"));
    ggname = AddInfo(g, 1, 0, QStringLiteral("规格型号："), QStringLiteral("ggname"));
    dwname = AddInfo(g, 1, 1, QStringLiteral("单位："), QStringLiteral("dwname"));
    dename = AddInfo(g, 2, 0, QStringLiteral("生产部门："), QStringLiteral("dename"));
    colorname = AddInfo(g, 2, 1, QStringLiteral("颜色："), QStringLiteral("colorname"));
    jgsl = AddInfo(g, 3, 0, QStringLiteral("生产数量："), QStringLiteral("jgsl"));
    note = AddInfo(g, 4, 0, QStringLiteral("备注："), QStringLiteral("note"), 3);
    tbfsl = new CurrencyEdit(this, QStringLiteral("tbfsl"));
    AddField(g, 5, 0, QStringLiteral("报废数量："), tbfsl);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    auto* hint = MakeLabel(this, QStringLiteral("注：产品报废将使该产品的配料同步报废。"));
    SetRole(hint, QStringLiteral("hint"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(hint);
    l->addStretch(1);
    l->addLayout(ButtonBar({btnOK, btnExit}));
    resize(460, 250);
}

void TF_Cpjg_Bf::FormActivate()
{
    ApplyQtyDecimals(tbfsl);
    gsn->setText(request_.goods);
    gname->setText(request_.goodsName);
    ggname->setText(request_.spec);
    dwname->setText(request_.unit);
    dename->setText(request_.dept);
    colorname->setText(request_.colour);
    jgsl->setText(request_.produced.toString());
    note->setText(request_.note);
    tbfsl->setFocus();
    tbfsl->selectAll();
}

std::optional<Money> TF_Cpjg_Bf::run(const ScrapRequest& request)
{
    request_ = request;
    // Cleared first, so that leaving without confirming returns nothing even if an earlier run()
    // recorded a total.
    done_.reset();
    exec();
    return done_;
}

void TF_Cpjg_Bf::btnOKClick()
{
    const Money scrapped = tbfsl->value();
    const Outcome<Money> r = SetProductScrap(PostingContext::Current(), request_.lineId, scrapped);
    if (!r) {
        // A refusal keeps the form open with done_ still empty, so the user can correct the
        // quantity or leave.
        ShowInfo(r.refusal());
        tbfsl->setFocus();
        return;
    }
    // Recorded only once the posting went through. A total of 0 is still a set optional, so a
    // caller testing the result as a bool treats it as confirmed.
    done_ = scrapped;
    closeWithoutAsking();
}

} // namespace production
