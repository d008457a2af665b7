#pragma once
// What the window tests of daily management do between their checks: let the
// events run, press a key where the clerk's keys go, and save a picture of a
// window when KZM_WINDOW_SHOTS names a folder.
#include "shots.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

namespace daily_windows_test {

inline void Settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The focused control gets the key, else the window.
inline void Press(QWidget* w, int key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : w, Qt::Key(key));
}

inline void Shoot(QWidget* w, const QString& name)
{
    ShootWindow(w, name);
}

} // namespace daily_windows_test
