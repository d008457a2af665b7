#pragma once
// The toast: a small box that slides up at the lower right of the screen's
// work area, shows a short message ("信息已成功保存！") for about three
// seconds, slides away and closes itself. Windows show it after a save or a
// delete without waiting for it:
//
//     ShowToast(QStringLiteral("信息已成功保存！"));
#include <QDateTime>
#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

class TF_Tips : public QWidget {
    Q_OBJECT
public:
    explicit TF_Tips(QWidget* parent = nullptr);
    ~TF_Tips() override;

    // Starts the box from just below the work area with tipMsg as its text.
    // Showing it again while it is on the screen starts it again.
    void FormActivate();

    QString tipMsg;          // the message, set by the opener before showing
    int Step = 1;            // 1 moving, 2 staying, 3 turning to the next timer
    int speed = 2;           // pixels per tick
    QDateTime ShowBeginTime; // when it reached the top, or the bottom again
    int stayMs = 3000;       // time at the top (whole seconds past 2)
    QTimer* Timer1;          // rise and stay
    QTimer* Timer2;          // fall
    QLabel* Label1;

    static constexpr int kWidth = 194;
    static constexpr int kHeight = 76;
    static constexpr int kRise = 100; // how far above the work area's bottom it stops

private:
    void Timer1Timer();
    void Timer2Timer();
    QRect workArea() const;
    void moveBy(int dy);
};

extern TF_Tips* F_Tips;

// Creates the toast on first use, sets the message and shows it; returns at once.
void ShowToast(const QString& message);
