#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <functional>

// Looks for a pixel of a given kind within a few pixels of where a chart should have drawn one.
inline bool pixelNear(const QImage &image, QPointF at, const std::function<bool(QColor)> &wanted,
                      int reach = 2) {
    const QPoint centre = at.toPoint();
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = centre + QPoint(dx, dy);
            if (image.rect().contains(p) && wanted(image.pixelColor(p)))
                return true;
        }
    return false;
}

inline bool isDarkBlue(QColor c) {
    return c.blue() > 120 && c.red() < 90 && c.green() < 90;
}

inline bool isDarkRed(QColor c) {
    return c.red() > 120 && c.blue() < 90 && c.green() < 90;
}

inline bool isRed(QColor c) {
    return c.red() > 180 && c.green() < 110 && c.blue() < 110;
}
