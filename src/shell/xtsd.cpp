/*
 * Shows a frameless window over a whole screen with a card that asks for the current operator's
 * password. Activation locks the window again, fits it to the screen and empties the field. A
 * correct password sets the flag that the close query returns, and only then is the window closed.
 * The background is painted by hand in shades derived from the palette.
 */
#include "shell/xtsd.h"

#include "core/comm.h"
#include "shell/login.h"
#include "shell/mainform.h"
#include "shell/mainform_pictures.h"
#include "core/passwords.h"
#include "platform/msgbox.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "sales/engine/namespace.h"

using namespace sales;

QPointer<TF_Xtsd> F_Xtsd;


TF_Xtsd::TF_Xtsd(QWidget* parent) : TForm(QStringLiteral("F_Xtsd"), QStringLiteral("系统锁定"), parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Stretches above and below the card, and left and right of it further down, keep it centred
    // whatever the size of the screen.
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("lockCard"));
    card->setProperty("kzmCard", true);
    card->setFrameShape(QFrame::StyledPanel);
    card->setFixedWidth(380);
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(26, 22, 26, 22);
    v->setSpacing(12);
    lPicture = new QLabel(card);
    lPicture->setObjectName(QStringLiteral("lPicture"));
    lPicture->setAlignment(Qt::AlignCenter);
    v->addWidget(lPicture);
    auto* title = MakeLabel(card, QStringLiteral("系统已锁定，请输入密码解锁"));
    title->setAlignment(Qt::AlignCenter);
    QFont tf = title->font();
    // Scales the label's own font, so the title stays in proportion to it: 10 points become 12.5.
    tf.setPointSizeF(tf.pointSizeF() * 1.25);
    tf.setBold(true);
    title->setFont(tf);
    v->addWidget(title);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(10);
    lAdmin = MakeLabel(card, QString(), QStringLiteral("lAdmin"));
    tpwd = MakePasswordEdit(card, QStringLiteral("tpwd"));
    AddField(g, 0, 0, QStringLiteral("操作员："), lAdmin);
    AddField(g, 1, 0, QStringLiteral("密  码："), tpwd);
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    btnOK = KeyButton(this, QStringLiteral("btnOK"), QStringLiteral("解    锁"), Qt::Key_F5, [this] { btnOKClick(); });
    btnOK->setMinimumWidth(120);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(btnOK);
    bar->addStretch(1);
    v->addLayout(bar);
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(card);
    centre->addStretch(1);
    outer->addLayout(centre);
    outer->addStretch(1);

    bindKey(Qt::Key_Return, [this] { btnOKClick(); });
    bindKey(Qt::Key_Escape, [] {}); // Esc does not unlock
}

void TF_Xtsd::FormActivate()
{
    // Must be reset on each activation: a flag left from an earlier unlocking would let the window
    // close without a password.
    unlocked_ = false;
    // Cover the screen the main window is on, so the work stays hidden.
    QScreen* screen = (F_MainForm && F_MainForm->screen()) ? F_MainForm->screen() : QGuiApplication::primaryScreen();
    // Without a main window the primary screen is used, and if there is none either, the geometry
    // stays as it is.
    if (screen) setGeometry(screen->geometry());
    // Drawn on each activation, so the picture takes the colours of the skin in use at that
    // moment.
    lPicture->setPixmap(LockPicture(palette().color(QPalette::Highlight), palette().color(QPalette::WindowText), 72));
    lAdmin->setText(CurrentOperatorName);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Xtsd::btnOKClick()
{
    // Only the presence of a result counts here; its content is not used.
    const bool ok = VerifyOperatorPassword(CurrentOperatorName, tpwd->text()).has_value();
    // Emptied before the outcome is looked at, so the typed password stays in the field in neither
    // case.
    tpwd->clear();
    if (!ok) {
        ShowInfo(QStringLiteral("用户密码错误，请重新输入！"));
        tpwd->setFocus();
        return;
    }
    // Set before closing, because FormCloseQuery answers with this flag.
    unlocked_ = true;
    closeWithoutAsking(QDialog::Accepted);
}

void TF_Xtsd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor base = palette().color(QPalette::Window);
    // A light window colour is darkened more than a dark one, so the backdrop is deep in both
    // cases. Grey 240 is divided by 2.6 to about 92, grey 48 by 1.6 to 30. The top of the gradient
    // is then a quarter brighter than the bottom, about 115 against 92.
    const QColor deep = base.lightness() > 128 ? base.darker(260) : base.darker(160);
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, deep.lighter(125));
    g.setColorAt(1, deep);
    p.fillRect(rect(), g);
}
