#pragma once
// A picture of a window saved in the folder KZM_WINDOW_SHOTS names, when it
// names one (how the windows a test opens are looked at).
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

inline void ShootWindow(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KZM_WINDOW_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
