/*
 * Asks for an operator and a password and turns a match into the program's current operator.
 * AskLogin runs the kept window; FormActivate drops the earlier result and refills the operator
 * list; btnOKClick passes the input to LogInOperator and stores a result on success. Leaving the
 * window any other way keeps the result empty. The globals and the log entry are written in
 * LogInOperator, which does not need the window.
 */
#include "shell/login.h"

#include "platform/combos.h"
#include "core/comm.h"
#include "core/oplog.h"
#include "core/passwords.h"
#include "core/query.h"
#include "platform/msgbox.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

using namespace sales;

QPointer<TF_Login> F_Login;

// Runs the stored value through the password matcher with an empty password instead of looking for
// empty text, so every outcome but Refused counts as empty. Without an admin row the answer is
// false; of several, the one with the lowest id decides.
bool AdministratorPasswordEmpty()
{
    Query q(QStringLiteral("AdministratorPassword"));
    q.setSql(QStringLiteral("select a_pwd from kzm_admin where a_name='admin' order by id limit 1"));
    q.open();
    return !q.isEmpty() && MatchStoredPassword(q.str(QStringLiteral("a_pwd")), QString()) != PasswordMatch::Refused;
}

bool LogInOperator(const QString& name, const QString& typed)
{
    const std::optional<OperatorRow> op = VerifyOperatorPassword(name, typed);
    // A refused login returns before any global is touched, so the operator set earlier stays
    // current.
    if (!op) return false;
    // Set before WriteLog is called, so that the code it runs already sees the new operator.
    CurrentOperatorName = op->name;
    CurrentOperatorRole = op->role;
    AccountSetFile = QStringLiteral("kzm.mdb");
    AccountSetName = QStringLiteral("系统默认帐套");
    AccountSetChosen = QStringLiteral("0");
    WriteLog(QStringLiteral("登录系统"));
    return true;
}

QLineEdit* MakePasswordEdit(QWidget* parent, const QString& name)
{
    QLineEdit* e = MakeEdit(parent, name, 64);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // With input methods off, keystrokes go straight into the field instead of through a
    // composition window.
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}

QWidget* MakeBanner(QWidget* parent, const QString& title, const QString& subtitle)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("lBanner"));
    l->setProperty("kzmBanner", true);
    l->setTextFormat(Qt::RichText);
    // Both texts are escaped because the label renders rich text; an ampersand or angle bracket
    // then shows as typed. Passing both to one arg call also keeps a "%2" inside the title from
    // being replaced by the subtitle.
    l->setText(QStringLiteral("<div style='font-size:15pt; font-weight:600'>%1</div>"
                              "<div style='font-size:10pt'>%2</div>")
                   .arg(title.toHtmlEscaped(), subtitle.toHtmlEscaped()));
    l->setMinimumHeight(64);
    return l;
}

namespace {
QFrame* Card(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setProperty("kzmCard", true);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}
} // namespace

TF_Login::TF_Login(QWidget* parent)
    : TForm(QStringLiteral("F_Login"), QStringLiteral("Zelvo工业进销存管理系统 ---- 操作员登录"), parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 14);
    v->setSpacing(12);
    v->addWidget(MakeBanner(this, QStringLiteral("Zelvo工业进销存管理系统"), QStringLiteral("操作员登录")));

    RzPanel_Zt1 = Card(this, QStringLiteral("RzPanel_Zt1"));
    auto* g = new QGridLayout(RzPanel_Zt1);
    g->setContentsMargins(22, 16, 22, 16);
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(12);
    comAdmin = MakeCombo(RzPanel_Zt1, QStringLiteral("comAdmin"));
    tpwd = MakePasswordEdit(RzPanel_Zt1, QStringLiteral("tpwd"));
    AddField(g, 0, 0, QStringLiteral("用户名称："), comAdmin);
    AddField(g, 1, 0, QStringLiteral("用户密码："), tpwd);
    g->setColumnStretch(1, 1);
    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(18, 0, 18, 0);
    cardRow->addWidget(RzPanel_Zt1);
    v->addLayout(cardRow);
    // Shown while the built-in administrator still has no password.
    lFirstUse = MakeLabel(this, QStringLiteral("首次使用：系统管理员 admin 的初始密码为空，选择 admin 后直接按“确定”登录；"
                                               "登录后请在“系统设置 → 系统维护 → 修改密码”中设置密码。"),
                          QStringLiteral("lFirstUse"));
    lFirstUse->setWordWrap(true);
    SetRole(lFirstUse, QStringLiteral("hint"));
    auto* hintRow = new QHBoxLayout;
    hintRow->setContentsMargins(22, 0, 22, 0);
    hintRow->addWidget(lFirstUse);
    v->addLayout(hintRow);

    // Logging in to another account set is not offered: the panel stays hidden.
    RzPanel_Zt2 = Card(this, QStringLiteral("RzPanel_Zt2"));
    auto* g2 = new QGridLayout(RzPanel_Zt2);
    comAdmin2 = MakeCombo(RzPanel_Zt2, QStringLiteral("comAdmin2"));
    tpwd2 = MakePasswordEdit(RzPanel_Zt2, QStringLiteral("tpwd2"));
    comZt = MakeCombo(RzPanel_Zt2, QStringLiteral("comZt"));
    AddField(g2, 0, 0, QStringLiteral("用户名称："), comAdmin2);
    AddField(g2, 1, 0, QStringLiteral("用户密码："), tpwd2);
    AddField(g2, 2, 0, QStringLiteral("帐套名称："), comZt);
    // The panel is hidden and never added to the window's layout, so it takes up no room.
    RzPanel_Zt2->hide();

    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("确定"), Qt::Key_F5, [this] { btnOKClick(); });
    btnCancel = KeyButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"), Qt::Key_Escape, [this] { btnCancelClick(); });
    for (QPushButton* b : {btnOK, btnCancel}) b->setMinimumWidth(96);
    QHBoxLayout* bar = ButtonBar({btnOK, btnCancel});
    bar->setContentsMargins(18, 0, 18, 0);
    v->addLayout(bar);

    // Return confirms from the keyboard by the same path as the button.
    bindKey(Qt::Key_Return, [this] { btnOKClick(); });
    setFixedWidth(430);
}

void TF_Login::FormActivate()
{
    RzPanel_Zt1->show();
    FillCxComboBox(comAdmin, QStringLiteral("kzm_admin"), QStringLiteral("a_name"), QStringLiteral("id"), false);
    // An empty operator list selects nothing (-1) instead of a first entry that does not exist.
    comAdmin->setCurrentIndex(comAdmin->count() > 0 ? 0 : -1);
    tpwd->clear();
    tpwd->setFocus();
    // The window is kept between logins, so without this a cancelled login would return the
    // previous operator.
    result_.reset();
    lFirstUse->setVisible(AdministratorPasswordEmpty());
    // The height is worked out after the hint is shown or hidden, so that the window fits either
    // case; the width was fixed in the constructor.
    setFixedHeight(sizeHint().height());
}

void TF_Login::btnOKClick()
{
    // A failed try leaves the dialog open with the chosen name kept, and the password is emptied
    // before the message appears.
    if (!LogInOperator(comAdmin->currentText(), tpwd->text())) {
        tpwd->clear();
        ShowInfo(QStringLiteral("用户密码不正确，请重新输入！"));
        tpwd->setFocus();
        return;
    }
    tpwd->clear();
    // The result has to be stored before the window closes, because AskLogin reads it as soon as
    // exec returns.
    result_ = LoginResult{CurrentOperatorName, CurrentOperatorRole};
    closeWithoutAsking(QDialog::Accepted);
}

void TF_Login::btnCancelClick()
{
    close();
}

void TF_Login::FormClose()
{
    // The kept window outlives the login, so a typed password is removed when it closes.
    tpwd->clear();
}

std::optional<LoginResult> AskLogin()
{
    // The guarded pointer turns null if the window is destroyed while exec runs; the caller then
    // gets an empty result instead of a read through a dead pointer.
    const QPointer<TF_Login> w = Kept(F_Login);
    w->exec();
    if (!w) return std::nullopt;
    return w->result();
}
