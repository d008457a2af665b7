/*
 * Lets the current operator change the password through a small dialog. The check and the update
 * sit in ChangeOperatorPassword(), which needs no window and answers with a result code;
 * btnOKClick() turns that code into a message. FormActivate() fills in the operator name that the
 * click handler later reads back from the label.
 */
#include "shell/pwdmodi.h"

#include "core/comm.h"
#include "shell/login.h"
#include "core/passwords.h"
#include "platform/msgbox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

using namespace sales;

QPointer<TF_PwdModi> F_PwdModi;

PasswordChange ChangeOperatorPassword(const QString& name, const QString& current, const QString& newPassword,
                                      const QString& confirmation)
{
    // Both entries are compared in normalised form, so differences that NormalisePassword()
    // removes do not count. This test comes first: with both a mismatch and a wrong current
    // password, Mismatch is reported.
    if (NormalisePassword(newPassword) != NormalisePassword(confirmation)) return PasswordChange::Mismatch;
    const std::optional<OperatorRow> op = VerifyOperatorPassword(name, current);
    if (!op) return PasswordChange::WrongCurrent;
    // Uses the id of the row just verified, so the update applies to the operator whose password
    // was checked.
    SetOperatorPassword(op->id, newPassword);
    return PasswordChange::Changed;
}

TF_PwdModi::TF_PwdModi(QWidget* parent) : TForm(QStringLiteral("F_PwdModi"), QStringLiteral("修改密码"), parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(20, 18, 20, 14);
    v->setSpacing(14);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(10);
    aname = MakeLabel(this, QString(), QStringLiteral("aname"));
    tOldPwd = MakePasswordEdit(this, QStringLiteral("tOldPwd"));
    tnewpwd = MakePasswordEdit(this, QStringLiteral("tnewpwd"));
    tnewpwd2 = MakePasswordEdit(this, QStringLiteral("tnewpwd2"));
    RefusePunctuation(tnewpwd);
    RefusePunctuation(tnewpwd2);
    AddField(g, 0, 0, QStringLiteral("操  作  员："), aname);
    AddField(g, 1, 0, QStringLiteral("当前密码："), tOldPwd);
    AddField(g, 2, 0, QStringLiteral("新 密  码："), tnewpwd);
    AddField(g, 3, 0, QStringLiteral("验证密码："), tnewpwd2);
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("修改"), Qt::Key_F5, [this] { btnOKClick(); });
    btnExit = KeyButton(this, QStringLiteral("btnExit"), QStringLiteral("退出"), Qt::Key_Escape, [this] { close(); });
    v->addLayout(ButtonBar({btnOK, btnExit}));
    setFixedSize(QSize(360, sizeHint().height()));
}

void TF_PwdModi::FormActivate()
{
    aname->setText(CurrentOperatorName);
    for (QLineEdit* e : {tOldPwd, tnewpwd, tnewpwd2}) e->clear();
    tOldPwd->setFocus();
}

void TF_PwdModi::FormClose()
{
    // Empties the fields on closing too, so typed passwords do not stay in the hidden window.
    for (QLineEdit* e : {tOldPwd, tnewpwd, tnewpwd2}) e->clear();
}

void TF_PwdModi::btnOKClick()
{
    const PasswordChange r = ChangeOperatorPassword(aname->text(), tOldPwd->text(), tnewpwd->text(), tnewpwd2->text());
    switch (r) {
    case PasswordChange::Mismatch:
        ShowInfo(QStringLiteral("新密码和验证密码不一致，不能修改密码！"));
        // Returning without closing keeps the entries for correction.
        return;
    case PasswordChange::WrongCurrent:
        ShowInfo(QStringLiteral("当前密码错误，不能修改密码！"));
        return;
    case PasswordChange::Changed:
        ShowInfo(QStringLiteral("密码修改成功！"));
        closeWithoutAsking(QDialog::Accepted);
        return;
    }
}
