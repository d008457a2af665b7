#include "shell/mainform_pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include "sales/engine/namespace.h"

using namespace sales;

namespace {
// A transparent square picture, sharp on screens with more than one pixel per point.
QPixmap Canvas(int size)
{
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}
} // namespace

// A picture for a button: a rounded square (or a circle) in a colour with
// one white character on it.
QIcon GlyphIcon(const QString& glyph, QColor colour, int size, bool round)
{
    QPixmap pm = Canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(1, 1, size - 2, size - 2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(118));
    g.setColorAt(1, colour.darker(112));
    p.setPen(QPen(colour.darker(135), 1));
    p.setBrush(g);
    if (round) p.drawEllipse(r);
    else p.drawRoundedRect(r, size * 0.22, size * 0.22);
    // A soft highlight across the upper half.
    QPainterPath top;
    if (round) top.addEllipse(r.adjusted(size * 0.12, size * 0.04, -size * 0.12, -size * 0.5));
    else top.addRoundedRect(r.adjusted(2, 2, -2, -size * 0.5), size * 0.18, size * 0.18);
    p.fillPath(top, QColor(255, 255, 255, 46));
    QFont f = QApplication::font();
    f.setBold(true);
    f.setPixelSize(int(size * (glyph.size() > 1 ? 0.34 : 0.52)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, glyph);
    return QIcon(pm);
}

// The stock picture of a panel: a warehouse with goods stacked before it.
QIcon WarehouseIcon(int size)
{
    QPixmap pm = Canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // Building.
    QPolygonF roof;
    roof << QPointF(s * 0.06, s * 0.40) << QPointF(s * 0.50, s * 0.10) << QPointF(s * 0.94, s * 0.40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x4b, 0x3a));
    p.drawPolygon(roof);
    QLinearGradient wall(QPointF(0, s * 0.38), QPointF(0, s * 0.92));
    wall.setColorAt(0, QColor(0xf2, 0xe6, 0xcf));
    wall.setColorAt(1, QColor(0xd9, 0xc6, 0xa3));
    p.setBrush(wall);
    p.drawRect(QRectF(s * 0.14, s * 0.38, s * 0.72, s * 0.54));
    // Door with its slats.
    p.setBrush(QColor(0x6b, 0x7b, 0x8f));
    const QRectF door(s * 0.30, s * 0.52, s * 0.40, s * 0.40);
    p.drawRect(door);
    p.setPen(QPen(QColor(0x4f, 0x5d, 0x6e), qMax(1.0, s * 0.012)));
    for (int i = 1; i < 6; ++i) {
        const qreal y = door.top() + door.height() * i / 6.0;
        p.drawLine(QPointF(door.left(), y), QPointF(door.right(), y));
    }
    // Boxes in front.
    auto box = [&](qreal x, qreal y, qreal w) {
        p.setPen(QPen(QColor(0x8a, 0x5a, 0x22), qMax(1.0, s * 0.012)));
        p.setBrush(QColor(0xe0, 0xa4, 0x58));
        p.drawRect(QRectF(x, y, w, w));
        p.drawLine(QPointF(x + w / 2, y), QPointF(x + w / 2, y + w * 0.35));
    };
    box(s * 0.04, s * 0.74, s * 0.18);
    box(s * 0.78, s * 0.74, s * 0.18);
    box(s * 0.80, s * 0.57, s * 0.14);
    return QIcon(pm);
}

// A padlock, drawn in the colours of the current look.
QPixmap LockPicture(const QColor& body, const QColor& shackle, int size)
{
    QPixmap pm = Canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPen pen(shackle, s * 0.09, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(s * 0.28, s * 0.10, s * 0.44, s * 0.50), 0, 180 * 16);
    p.drawLine(QPointF(s * 0.28, s * 0.35), QPointF(s * 0.28, s * 0.47));
    p.drawLine(QPointF(s * 0.72, s * 0.35), QPointF(s * 0.72, s * 0.47));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(s * 0.16, s * 0.44, s * 0.68, s * 0.48), s * 0.08, s * 0.08);
    p.setBrush(shackle);
    p.drawEllipse(QPointF(s * 0.5, s * 0.63), s * 0.06, s * 0.06);
    p.drawRect(QRectF(s * 0.475, s * 0.65, s * 0.05, s * 0.14));
    return pm;
}
