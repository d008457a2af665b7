/*
 * Asks for a supervisor's name and password and returns who authorised, or nothing. AskSupervisor
 * runs the shared form; run() shows it modally and returns result_, which btnOkClick fills once
 * AuthoriseSupervisor accepts the entry.
 */
#include "pos/posxs_login.h"

#include "core/comm.h"
#include "core/dcomm.h"
#include "core/query.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "pos/engine/namespace.h"

namespace pos {

QPointer<TF_Posxs_Login> F_Posxs_Login;

TF_Posxs_Login::TF_Posxs_Login(QWidget* parent)
    : TForm(QStringLiteral("F_Posxs_Login"), QStringLiteral("退货-柜长授权"), parent)
{
    comAdmin = MakeCombo(this, QStringLiteral("comAdmin"));
    tpwd = MakeEdit(this, QStringLiteral("tpwd"), 32);
    tpwd->setEchoMode(QLineEdit::Password);
    btnOk = KeyButton(this, QStringLiteral("btnOk"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOkClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape,
                          [this] { closeWithoutAsking(QDialog::Rejected); });
    ConfirmOnEnter(this, btnOk);
    auto* g = new QGridLayout;
    AddField(g, 0, 0, QStringLiteral("柜长："), comAdmin);
    AddField(g, 1, 0, QStringLiteral("密码："), tpwd);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(ButtonBar({btnOk, btnCancel}));
    setMinimumWidth(320);
}

void TF_Posxs_Login::FormActivate()
{
    // The names are read again on activation, after clearing, so they neither repeat nor go stale.
    // Every name in kzm_admin is offered without regard to role; AuthoriseSupervisor decides later
    // whether the chosen one may authorise.
    comAdmin->clear();
    Query q(QStringLiteral("PosSupervisors"));
    q.setSql(QStringLiteral("select a_name from kzm_admin order by id"));
    q.open();
    for (int i = 0; i < q.recordCount(); ++i) comAdmin->addItem(q.text(i, 0));
    comAdmin->setCurrentIndex(0);
    tpwd->clear();
    tpwd->setFocus();
}

std::optional<PosSupervisor> TF_Posxs_Login::run(const QString& caption)
{
    setWindowTitle(caption);
    // Without this, cancelling would return the supervisor of an earlier call.
    result_.reset();
    exec();
    return result_;
}

void TF_Posxs_Login::btnOkClick()
{
    const Outcome<PosSupervisor> s = AuthoriseSupervisor(comAdmin->currentText(), tpwd->text());
    // The password is emptied whether or not it was accepted. After a refusal the chosen name
    // stays and the window remains open for another try.
    tpwd->clear();
    if (!s) {
        ShowInfo(s.refusal());
        tpwd->setFocus();
        return;
    }
    result_ = *s;
    closeWithoutAsking(QDialog::Accepted);
}

std::optional<PosSupervisor> AskSupervisor(const QString& caption)
{
    return Kept(F_Posxs_Login)->run(caption);
}

} // namespace pos
