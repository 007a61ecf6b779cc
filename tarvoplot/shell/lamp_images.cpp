/*
 * Paints the small lamp and the program icon in memory, on transparent pixmaps, so no image files
 * are needed.
 */
#include "tarvoplot/shell/lamp_images.h"

#include <QPainter>
#include <QRadialGradient>

namespace tarvo {

QPixmap LampImage(const QColor &colour) {
    QPixmap pixmap(15, 15);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Centred up and left of the lamp's middle at 7.5, so the bright spot looks like light falling
    // on a dome.
    QRadialGradient glow(QPointF(5.5, 5.5), 8);
    glow.setColorAt(0, colour.lighter(170));
    glow.setColorAt(1, colour.darker(120));
    p.setBrush(glow);
    p.setPen(QPen(colour.darker(200), 1));
    p.drawEllipse(QRectF(1.5, 1.5, 12, 12));
    return pixmap;
}

QIcon ProgramIcon() {
    // A small Smith chart with a sweep path: what the program draws.
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing is laid out on a 32-unit square; at 48 pixels each unit is 1.5.
        const double s = size / 32.0;
        p.setBrush(QColor(255, 255, 240));
        p.setPen(QPen(QColor(0, 0, 128), 1.6 * s));
        p.drawEllipse(QRectF(2 * s, 2 * s, 28 * s, 28 * s));
        p.setPen(QPen(QColor(0, 0, 128), 0.8 * s));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(16 * s, 9 * s, 14 * s, 14 * s));
        p.drawLine(QPointF(2 * s, 16 * s), QPointF(30 * s, 16 * s));
        p.setPen(QPen(QColor(192, 0, 0), 2.0 * s));
        // Qt counts angles in sixteenths of a degree: from 30 degrees, 240 degrees anticlockwise.
        p.drawArc(QRectF(8 * s, 8 * s, 16 * s, 16 * s), 30 * 16, 240 * 16);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace tarvo
