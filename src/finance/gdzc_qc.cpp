/*
 * Takes the opening amount of the fixed assets in a modal dialog and posts it through
 * OpenFixedAssets. EnterAssetOpening shows the dialog and reads saved_ afterwards; FormActivate
 * empties it beforehand, so an amount from an earlier showing is not reported twice.
 */
#include "finance/gdzc_qc.h"

#include "finance/engine/gdzc_posting.h"
#include "finance/gdzc_zj.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

QPointer<TF_Gdzc_Qc> F_Gdzc_Qc;

TF_Gdzc_Qc::TF_Gdzc_Qc(QWidget* parent)
    : TForm(QStringLiteral("F_Gdzc_Qc"), QStringLiteral("固定资产期初建账"), parent)
{
    tfyje = AssetAmountEdit(this);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("增加"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, QStringLiteral("期初金额："), tfyje);
    fields->setColumnStretch(1, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fields);
    v->addStretch(1);
    v->addLayout(ButtonBar({btnOK, btnExit}));
    resize(320, 130);
}

void TF_Gdzc_Qc::FormActivate()
{
    saved_.reset();
    tfyje->setValue(Money());
    ApplyAmountDecimals(tfyje);
}

void TF_Gdzc_Qc::btnOKClick()
{
    // Tests whether the field holds a usable amount, not whether it is above zero; whether the
    // amount may be posted is decided by OpenFixedAssets.
    if (!tfyje->isValid()) {
        ShowInfo(QStringLiteral("金额必须填写！"));
        return;
    }
    const Money amount = tfyje->value();
    const Outcome<> done = OpenFixedAssets(PostingContext::Current(), amount);
    if (!done) {
        ShowInfo(done.refusal());
        return;
    }
    // Set after the posting succeeded and before the dialog closes, because it is what marks the
    // opening as stored.
    saved_ = amount;
    ShowInfo(QStringLiteral("保存成功！"));
    closeWithoutAsking();
}

std::optional<AssetOpeningResult> EnterAssetOpening(const AssetOpeningRequest&)
{
    TF_Gdzc_Qc* dlg = Kept(F_Gdzc_Qc);
    dlg->exec();
    // The optional tells a stored zero from nothing stored: posting 0 gives a result with amount
    // 0, leaving with Esc gives none.
    if (!dlg->saved()) return std::nullopt;
    return AssetOpeningResult{*dlg->saved()};
}

} // namespace finance
