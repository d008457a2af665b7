/*
 * Paints a frameless splash and changes its message once a second until it accepts itself. Each
 * show event restarts the sequence through FormActivate, and the timer then moves step_ forward.
 * The ticks need a running event loop: while the starting code is busy, the message stands still.
 */
#include "shell/loading.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include "sales/engine/namespace.h"

using namespace sales;

QPointer<TF_Loading> F_Loading;

TF_Loading::TF_Loading(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Loading"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The size is fixed because the label and the painting below use absolute pixel positions.
    setFixedSize(700, 323);
    lMsg = new QLabel(this);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(19);
    f.setBold(true);
    lMsg->setFont(f);
    lMsg->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lMsg->setGeometry(40, 250, 620, 36);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TF_Loading::Timer1Timer);
}

void TF_Loading::showEvent(QShowEvent* e)
{
    // The base class handles the event first; the message sequence then starts anew at each
    // showing.
    QDialog::showEvent(e);
    FormActivate();
}

void TF_Loading::FormActivate()
{
    // Dates are always written and compared as "yyyy-MM-dd" text by the program
    // itself, so the user's regional settings are left as they are.
    step_ = 1;
    lMsg->setText(QStringLiteral("正在装载系统......"));
    // Starting a timer that already runs begins a full new interval, so a repeated show gets its
    // whole first second.
    Timer1->start(1000);
}

void TF_Loading::Timer1Timer()
{
    // With ticks on time, the second text appears after 1 second, the third after 2, and the
    // dialog is accepted after 3.
    switch (step_) {
    case 1:
        lMsg->setText(QStringLiteral("正在设置环境参数......"));
        step_ = 2;
        break;
    case 2:
        lMsg->setText(QStringLiteral("系统即将启动......"));
        step_ = 3;
        break;
    default:
        // Stopped before accepting, or later ticks would come back to this branch.
        Timer1->stop();
        accept();
        break;
    }
}

void TF_Loading::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x0b, 0x2a, 0x52));
    // The background goes first, since it would cover anything drawn before it. The circles reach
    // past the edges and are clipped: the first spans x from 420 to 780 in a width of 700.
    p.fillRect(rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 24));
    p.drawEllipse(QPoint(600, 40), 180, 180);
    p.drawEllipse(QPoint(80, 300), 120, 120);
    QFont title(QStringLiteral("微软雅黑"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(40, 80, 620, 60), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("Zelvo工业进销存管理系统"));
    QFont sub(QStringLiteral("微软雅黑"));
    sub.setPixelSize(16);
    p.setFont(sub);
    p.setPen(QColor(0xcf, 0xdd, 0xf0));
    p.drawText(QRect(42, 140, 620, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("采购 · 销售 · 库存 · 生产 · 往来 · 财务"));
    p.setPen(QColor(255, 255, 255, 90));
    p.drawLine(40, 236, 660, 236);
}
