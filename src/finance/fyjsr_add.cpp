/*
 * Runs the modal entry of one expense or income, both sides sharing one class whose side is fixed
 * at construction. EnterExpenseIncome shows the dialog kept for the requested side, FormActivate
 * resets its fields and fills the lists, and btnOKClick hands what was typed to PostExpenseIncome.
 * The new id travels back through saved_, which the caller reads after exec returns. The type list
 * doubles as the way into the type dialog, so its item 0 is an action and never counts as a type.
 */
#include "finance/fyjsr_add.h"

#include "core/comm.h"
#include "finance/fylx.h"
#include "finance/voucher.h"
#include "platform/combos.h"
#include "platform/decimals.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "finance/engine/namespace.h"

namespace finance {

// One pointer per side, because the side of a dialog cannot change once it is built.
QPointer<TF_Fyjsr_Add> F_Fyjsr_Add;
QPointer<TF_Fyjsr_Add1> F_Fyjsr_Add1;

namespace {

bool IsIncomeEntry(EntrySide side)
{
    return side == EntrySide::Income;
}

} // namespace

TF_Fyjsr_Add::TF_Fyjsr_Add(EntrySide side, QWidget* parent)
    : TForm(IsIncomeEntry(side) ? QStringLiteral("F_Fyjsr_Add1") : QStringLiteral("F_Fyjsr_Add"),
            IsIncomeEntry(side) ? QStringLiteral("增加收入") : QStringLiteral("增加费用"), parent),
      side_(side)
{
    comFy = MakeCombo(this, QStringLiteral("comFy"));
    tfyje = new CurrencyEdit(this, QStringLiteral("tfyje"));
    tfyje->setAmount(true);
    comUser = MakeCombo(this, QStringLiteral("comUser"));
    comYhzh = MakeCombo(this, QStringLiteral("comYhzh"));
    tnote = MakeEdit(this, QStringLiteral("tnote"), 50);
    RefusePunctuation(tnote);
    // Choosing the action item leads to editTypes, which may refill this same list.
    ConnectActionItem(comFy, [this] { editTypes(); });

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("增加"), Qt::Key_F5, [this] { btnOKClick(); });
    btnPrin = KeyButton(this, QStringLiteral("btnPrin"), QStringLiteral("打印"), Qt::Key_F4, [this] { btnPrinClick(); });
    btnExit = MakeButton(this, QStringLiteral("btnExit"), QStringLiteral("退出(Esc)"), [this] { close(); });
    bindKey(Qt::Key_Escape, [this] { close(); });

    auto* fields = new QGridLayout;
    AddField(fields, 0, 0, QStringLiteral("名称："), comFy);
    AddField(fields, 1, 0, IsIncomeEntry(side) ? QStringLiteral("收入金额：") : QStringLiteral("费用金额："), tfyje);
    AddField(fields, 2, 0, QStringLiteral("经办人："), comUser);
    AddField(fields, 3, 0, IsIncomeEntry(side) ? QStringLiteral("收入账户：") : QStringLiteral("付款账户："), comYhzh);
    AddField(fields, 4, 0, QStringLiteral("备注："), tnote);
    fields->setColumnStretch(1, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(fields);
    v->addStretch(1);
    v->addLayout(ButtonBar({btnOK, btnPrin, btnExit}));
    resize(380, 260);
}

void TF_Fyjsr_Add::FormActivate()
{
    // Forgets the id of an earlier showing; otherwise leaving without storing would hand that id
    // to the caller again.
    saved_.reset();
    FillCodeCombo(comYhzh, QStringLiteral("kzm_yhzh"), QStringLiteral("yh_name"), QStringLiteral("yh_sn"),
                  QStringLiteral("id"));
    if (comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
    // Users whose name is null or blank are left out of the handler list.
    FillCodeComboTrailer(comUser, QStringLiteral("kzm_user"), QStringLiteral("u_name"), QStringLiteral("u_sn"),
                         QStringLiteral("id"), QStringLiteral("where coalesce(u_name,'')<>''"), QString());
    if (comUser->count() > 0) comUser->setCurrentIndex(0);
    fillTypes(QString());
    tnote->clear();
    tfyje->setValue(Money());
    ApplyAmountDecimals(tfyje);
}

void TF_Fyjsr_Add::fillTypes(const QString& select)
{
    FillCodeComboHeader(comFy, QStringLiteral("kzm_fylx"), QStringLiteral("fy_lx"), QStringLiteral("id"),
                        QStringLiteral("id"), QStringLiteral("where fy_fx=?"), QStringLiteral("增加新类型"),
                        {IsIncomeEntry(side_) ? 1 : 0});
    // Signals stay blocked while the index is set, so this choice made by code does not reach
    // slots connected to the list.
    const QSignalBlocker quiet(comFy);
    int at = select.isEmpty() ? -1 : comFy->findText(select);
    // Index 0 is the action item, so it is never preselected. With the action and two types (count
    // 3), an empty or unknown name gives -1 and then 1, the first type; with the action alone
    // (count 1) it stays -1, nothing chosen.
    if (at < 1) at = comFy->count() > 1 ? 1 : -1;
    comFy->setCurrentIndex(at);
}

void TF_Fyjsr_Add::editTypes()
{
    const std::optional<EntryTypesResult> r = EditEntryTypes({side_});
    // After a deletion without an addition the name is empty, and fillTypes falls back to the
    // first type.
    if (r) fillTypes(r->added);
}

QString TF_Fyjsr_Add::typeText() const
{
    // Both no selection (-1) and the action item (0) give an empty name, which keeps the action's
    // caption out of the posting and the voucher.
    return comFy->currentIndex() > 0 ? comFy->currentText() : QString();
}

void TF_Fyjsr_Add::btnOKClick()
{
    if (!tfyje->isValid()) {
        ShowInfo(QStringLiteral("金额必须填写！"));
        return;
    }
    const Outcome<qint64> done = PostExpenseIncome(
        PostingContext::Current(),
        {side_, typeText(), tfyje->value(), CurrentComboCode(comUser), CurrentComboCode(comYhzh), tnote->text()});
    // A refusal leaves the dialog open with its input, so the clerk can correct it and post again;
    // saved_ stays empty.
    if (!done) {
        ShowInfo(done.refusal());
        return;
    }
    // Must be set before closing, since the caller looks at saved_ as soon as exec returns.
    saved_ = done.value();
    closeWithoutAsking();
}

void TF_Fyjsr_Add::btnPrinClick()
{
    const QString kind = IsIncomeEntry(side_) ? QStringLiteral("收款单") : QStringLiteral("付款单");
    PreviewCashVoucher({CompanyShortName + kind, CurrentOperatorName, comUser->currentText(), typeText(),
                        comYhzh->currentText(), tnote->text().trimmed(), tfyje->value()},
                       this);
}

std::optional<EntryResult> EnterExpenseIncome(const EntryRequest& request)
{
    TF_Fyjsr_Add* dlg = IsIncomeEntry(request.side) ? static_cast<TF_Fyjsr_Add*>(Kept(F_Fyjsr_Add1)) : Kept(F_Fyjsr_Add);
    dlg->exec();
    if (!dlg->saved()) return std::nullopt;
    return EntryResult{*dlg->saved()};
}

} // namespace finance
