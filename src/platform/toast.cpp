/*
 * Moves one shared message window by two timers that take turns and share Step. ShowToast sets the
 * text and calls FormActivate, which places the box and starts Timer1; that timer raises it, waits
 * and hands over to Timer2, which lowers it and closes it. Each timer walks Step through 1, 2 and
 * 3, so they must not run together.
 */
#include "platform/toast.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

// close() merely hides the window, so the same object serves later messages.
TF_Tips* F_Tips = nullptr;

namespace {
// The shortest practical tick: about 0.5 s to rise 100 pixels by 2.
constexpr int kTickMs = 10;
} // namespace

TF_Tips::TF_Tips(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("F_Tips"));
    setWindowTitle(QStringLiteral("系统提示"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("RzPanel1"));
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Sunken); // a grooved edge
    Label1 = new QLabel(panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(6, 6, 6, 6);
    inner->addWidget(Label1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &TF_Tips::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(kTickMs);
    connect(Timer2, &QTimer::timeout, this, &TF_Tips::Timer2Timer);
}

TF_Tips::~TF_Tips()
{
    // Keeps ShowToast from using a deleted window; another instance leaves the pointer alone.
    if (F_Tips == this) F_Tips = nullptr;
}

QRect TF_Tips::workArea() const
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

void TF_Tips::moveBy(int dy)
{
    const QRect a = workArea();
    // On a work area 1920 wide starting at 0, x is 1920 - 194 - 1 = 1725.
    move(a.x() + a.width() - width() - 1, y() + dy);
}

void TF_Tips::FormActivate()
{
    // A fall still under way would otherwise move the box down and change Step during the new
    // rise.
    Timer2->stop();
    const QRect a = workArea();
    move(a.x() + a.width() - width() - 1, a.y() + a.height()); // just out of sight
    Label1->setText(tipMsg);
    Step = 1;
    speed = 2;
    Timer1->start();
    raise();
}

void TF_Tips::Timer1Timer()
{
    switch (Step) {
    case 1: {
        moveBy(-speed);
        const QRect a = workArea();
        // With a work area 1040 high from 0, the box starts at 1040 and stops at 940 after 50
        // ticks, leaving 24 pixels below its 76.
        if (y() <= a.y() + a.height() - kRise) {
            ShowBeginTime = QDateTime::currentDateTime();
            Step = 2;
        }
        break;
    }
    case 2:
        // Measured by the clock, so late ticks do not lengthen the stay by their sum.
        if (ShowBeginTime.msecsTo(QDateTime::currentDateTime()) >= stayMs) Step = 3;
        break;
    default:
        Timer1->stop();
        Timer2->start();
        // Timer2 expects to begin at 1.
        Step = 1;
        break;
    }
}

void TF_Tips::Timer2Timer()
{
    switch (Step) {
    case 1: {
        moveBy(speed);
        const QRect a = workArea();
        if (y() >= a.y() + a.height()) {
            ShowBeginTime = QDateTime::currentDateTime();
            Step = 2;
        }
        break;
    }
    case 2:
        // There is no wait at the bottom: two more ticks and the window closes.
        Step = 3;
        break;
    default:
        Timer2->stop();
        close();
        break;
    }
}

void ShowToast(const QString& message)
{
    if (!F_Tips) F_Tips = new TF_Tips;
    F_Tips->tipMsg = message;
    F_Tips->show();
    F_Tips->FormActivate();
}
