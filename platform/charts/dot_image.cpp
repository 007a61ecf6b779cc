/*
 * Paints each dot once into a cached image, and tells callers whether their painter's device suits
 * such images.
 */
#include "platform/charts/dot_image.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>

namespace tarvo {

// The reference points into the hash, where a later insert may move entries; copy the image to
// keep it.
const QImage &DotImage(const QColor &color, double diameter, qreal pixelRatio) {
    static QHash<QString, QImage> images; // a few colours and sizes: it never grows large
    const QString key = QStringLiteral("%1/%2/%3").arg(color.rgba()).arg(diameter).arg(pixelRatio);
    auto it = images.find(key);
    if (it != images.end())
        return *it;
    // Diameter 5 at ratio 1.5 is 7.5, rounded up to 8, plus 2 for the soft rim: 10.
    const int side = int(std::ceil(diameter * pixelRatio)) + 2;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const double r = diameter * pixelRatio / 2;
        p.drawEllipse(QPointF(side / 2.0, side / 2.0), r, r);
    }
    // Set after painting, because the painter would otherwise scale the radius by the ratio again.
    image.setDevicePixelRatio(pixelRatio);
    return *images.insert(key, image);
}

bool PaintsPixels(const QPainter &painter) {
    const QPaintDevice *device = painter.device();
    if (!device)
        return false;
    switch (device->devType()) {
    case QInternal::Widget:
    case QInternal::Image:
    case QInternal::Pixmap:
        return true;
    default:
        return false;
    }
}

} // namespace tarvo
