#pragma once
// Pictures drawn by the program itself for its buttons and windows.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// A rounded square (or a circle) in a colour with one white character on it.
QIcon GlyphIcon(const QString& glyph, QColor colour, int size, bool round);
// A warehouse with goods stacked before it.
QIcon WarehouseIcon(int size);
// A padlock.
QPixmap LockPicture(const QColor& body, const QColor& shackle, int size);
