/*
 * Lets the user enter an amount by which the fixed assets grow or shrink and hands it to the
 * posting engine. One form serves both movements: the AssetMove fixed at construction chooses the
 * captions and later the posting function. EnterAssetMovement picks the dialog, runs it modally
 * and then reads saved(), which holds an amount after a successful posting and is empty otherwise.
 */
#include "finance/gdzc_zj.h"

#include "finance/engine/gdzc_posting.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

// QPointer turns null when its dialog is destroyed, so no dangling pointer is left here.
QPointer<TF_Gdzc_Zj> F_Gdzc_Zj;
QPointer<TF_Gdzc_Js> F_Gdzc_Js;

CurrencyEdit* AssetAmountEdit(QWidget* parent)
{
    auto* e = new CurrencyEdit(parent, QStringLiteral("tfyje"));
    e->setAmount(true);
    e->setDecimalPlaces(2);
    return e;
}

TF_Gdzc_Zj::TF_Gdzc_Zj(AssetMove move, QWidget* parent)
    : TForm(move == AssetMove::Increase ? QStringLiteral("F_Gdzc_Zj") : QStringLiteral("F_Gdzc_Js"),
            move == AssetMove::Increase ? QStringLiteral("资产增加") : QStringLiteral("减少资产"), parent),
      move_(move)
{
    tfyje = AssetAmountEdit(this);
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    tnote = MakeEdit(this, QStringLiteral("tnote"), 100);
    RefusePunctuation(tnote);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("增加"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });
    auto* fields = new QGridLayout;
    AddField(fields, 0, 0,
             move == AssetMove::Increase ? QStringLiteral("增加金额：") : QStringLiteral("减少金额："), tfyje);
    AddField(fields, 1, 0, QStringLiteral("经办人："), comUser);
    AddField(fields, 2, 0, QStringLiteral("附加说明："), tnote);
    fields->setColumnStretch(1, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fields);
    v->addStretch(1);
    v->addLayout(ButtonBar({btnOK, btnExit}));
    resize(360, 190);
}

void TF_Gdzc_Zj::FormActivate()
{
    // The dialog object can be shown again, and an amount left from an earlier posting would make
    // a cancelled entry look stored.
    saved_.reset();
    FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), QStringLiteral("where coalesce(u_name,'')<>''"), QString());
    if (comUser->count() > 0) comUser->setCurrentIndex(0);
    tfyje->setValue(Money());
    ApplyAmountDecimals(tfyje);
    tnote->clear();
}

void TF_Gdzc_Zj::btnOKClick()
{
    if (!tfyje->isValid()) {
        ShowInfo(QStringLiteral("金额必须填写！"));
        return;
    }
    const AssetMovement m{tfyje->value(), CurrentComboCode(comUser), tnote->text()};
    const PostingContext ctx = PostingContext::Current();
    const Outcome<> done = move_ == AssetMove::Increase ? PostAssetIncrease(ctx, m) : PostAssetDecrease(ctx, m);
    // A refused posting leaves the dialog open with its entries, so they can be corrected and
    // posted again.
    if (!done) {
        ShowInfo(done.refusal());
        return;
    }
    // Set after the posting alone, because EnterAssetMovement takes a filled saved_ as proof that
    // the movement was stored.
    saved_ = m.amount;
    closeWithoutAsking();
}

std::optional<AssetMovementResult> EnterAssetMovement(const AssetMovementRequest& request)
{
    TF_Gdzc_Zj* dlg =
        request.move == AssetMove::Increase ? Kept(F_Gdzc_Zj) : static_cast<TF_Gdzc_Zj*>(Kept(F_Gdzc_Js));
    dlg->exec();
    if (!dlg->saved()) return std::nullopt;
    return AssetMovementResult{*dlg->saved()};
}

} // namespace finance
