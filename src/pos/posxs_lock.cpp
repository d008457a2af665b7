/*
 * Covers the till with a modal, frameless window until the current operator's password is
 * accepted. LockTill creates the form once and runs it again for later locks. The flag unlocked_
 * ties the steps together: FormActivate clears it, btnOkClick sets it, and FormCloseQuery answers
 * with it.
 */
#include "pos/posxs_lock.h"

#include "core/comm.h"
#include "core/passwords.h"
#include "platform/msgbox.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_PosXs_Lock> F_PosXs_Lock;

TF_PosXs_Lock::TF_PosXs_Lock(QWidget* parent) : TForm(QStringLiteral("F_PosXs_Lock"), QStringLiteral("解除锁定"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* card = new QFrame(this);
    card->setFrameShape(QFrame::StyledPanel);
    card->setFixedWidth(360);
    auto* g = new QGridLayout(card);
    auto* title = MakeLabel(card, QStringLiteral("收银台已锁定，请输入密码解锁"));
    title->setAlignment(Qt::AlignCenter);
    g->addWidget(title, 0, 0, 1, 2);
    lAdmin = MakeLabel(card, QString(), QStringLiteral("lAdmin"));
    tpwd = MakeEdit(card, QStringLiteral("tpwd"), 32);
    tpwd->setEchoMode(QLineEdit::Password);
    AddField(g, 1, 0, QStringLiteral("当前操作员："), lAdmin);
    AddField(g, 2, 0, QStringLiteral("操作员密码："), tpwd);
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("解锁"), Qt::Key_F5, [this] { btnOkClick(); });
    g->addLayout(ButtonBar({btnOk}), 3, 0, 1, 2);
    auto* centre = new QGridLayout(this);
    centre->addWidget(card, 0, 0, Qt::AlignCenter);
    bindKey(Qt::Key_Return, [this] { btnOkClick(); });
    bindKey(Qt::Key_Escape, [] {}); // Esc does not unlock
}

void TF_PosXs_Lock::FormActivate()
{
    // The form is reused, so the flag from the last unlocking must be cleared, or the new lock
    // could be closed at once.
    unlocked_ = false;
    // Cover the till, or the screen when it is not shown.
    QWidget* till = parentWidget() ? parentWidget()->window() : nullptr;
    // frameGeometry includes the till's title bar and borders, so these are covered as well.
    if (till && till->isVisible()) setGeometry(till->frameGeometry());
    else if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->geometry());
    lAdmin->setText(CurrentOperatorName);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_PosXs_Lock::btnOkClick()
{
    // The name is fixed to the current operator. The field is emptied before the result is looked
    // at, so a wrong entry is typed afresh.
    const bool ok = VerifyOperatorPassword(CurrentOperatorName, tpwd->text().trimmed()).has_value();
    tpwd->clear();
    if (!ok) {
        ShowInfo(QStringLiteral("用户密码错误，请重新输入！"));
        tpwd->setFocus();
        return;
    }
    // Set before closing, since FormCloseQuery reports this flag.
    unlocked_ = true;
    closeWithoutAsking(QDialog::Accepted);
}

void LockTill(QWidget* till)
{
    // The QPointer becomes null if the form is destroyed with its parent, and the next lock then
    // makes a new one.
    if (!F_PosXs_Lock) F_PosXs_Lock = new TF_PosXs_Lock(till);
    F_PosXs_Lock->exec();
}

} // namespace pos
