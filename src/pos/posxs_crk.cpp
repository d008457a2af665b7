/*
 * Runs the one dialog behind both cash movements of the drawer: the two derived forms pass only
 * their kind, name and caption, and the base does the rest. run() opens the dialog, FormActivate
 * fills in the operator, a number and a zero amount, and btnOKClick hands the amount to
 * PostDrawerMovement. The number that comes back reaches run() through result_, so it must be set
 * before the dialog closes.
 */
#include "pos/posxs_crk.h"

#include "core/comm.h"
#include "platform/msgbox.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Rk> F_Posxs_Rk;
QPointer<TF_Posxs_Ck> F_Posxs_Ck;

TF_Posxs_Crk::TF_Posxs_Crk(DrawerMovement kind, const QString& name, const QString& caption, QWidget* parent)
    : TForm(name, caption, parent), kind_(kind)
{
    const bool in = kind == DrawerMovement::Deposit;
    a_name = MakeLabel(this, QString(), QStringLiteral("a_name"));
    gldjh = MakeLabel(this, QString(), QStringLiteral("gldjh"));
    tje = new CurrencyEdit(this, QStringLiteral("tje"));
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape,
                          [this] { closeWithoutAsking(QDialog::Rejected); });
    ConfirmOnEnter(this, btnOK);
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("收银员："), a_name);
    AddField(g, 1, 0, in ? QStringLiteral("入款单号：") : QStringLiteral("出款单号："), gldjh);
    AddField(g, 2, 0, in ? QStringLiteral("入款金额：") : QStringLiteral("出款金额："), tje);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(ButtonBar({btnOK, btnCancel}));
    setMinimumWidth(320);
}

void TF_Posxs_Crk::FormActivate()
{
    a_name->setText(CurrentOperatorName);
    // A preview for the cashier: it is not passed to the posting, and run() reports the number
    // PostDrawerMovement returns.
    gldjh->setText(NextDrawerNo(kind_, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    tje->setValue(Money());
    tje->setFocus();
    tje->selectAll();
}

std::optional<QString> TF_Posxs_Crk::run()
{
    // Cleared first, because the same object can be run again and a cancel would otherwise hand
    // back the number of the previous movement.
    result_.reset();
    exec();
    return result_;
}

void TF_Posxs_Crk::btnOKClick()
{
    const Outcome<QString> no = PostDrawerMovement(PostingContext::Current(), kind_, tje->value());
    if (!no) {
        ShowInfo(no.refusal());
        tje->setFocus();
        return;
    }
    result_ = *no;
    closeWithoutAsking(QDialog::Accepted);
}

TF_Posxs_Rk::TF_Posxs_Rk(QWidget* parent)
    : TF_Posxs_Crk(DrawerMovement::Deposit, QStringLiteral("F_Posxs_Rk"), QStringLiteral("入款"), parent)
{
}

TF_Posxs_Ck::TF_Posxs_Ck(QWidget* parent)
    : TF_Posxs_Crk(DrawerMovement::Withdrawal, QStringLiteral("F_Posxs_Ck"), QStringLiteral("出款"), parent)
{
}

} // namespace pos
