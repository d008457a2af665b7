#pragma once
#include <QDialog>

class QLabel;
class QTimer;

// The splash shown for about three seconds while the program starts.
class TF_Loading : public QDialog {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget* parent = nullptr);
    QLabel* lMsg;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void FormActivate();
    void Timer1Timer();
    int step_ = 1;
};

extern TF_Loading* F_Loading;
