#include "platform/charts/graph_dots_item.h"

#include <QChart>
#include <QPainter>
#include <QXYSeries>
#include <cmath>

namespace tarvo {

namespace {
constexpr qreal DotsZValue = 100; // above the series lines
} // namespace

GraphDotsItem::GraphDotsItem(QChart *chart) : QGraphicsObject(chart), chart_(chart) {
    setZValue(DotsZValue);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(chart_, &QChart::plotAreaChanged, this, [this] {
        prepareGeometryChange();
        update();
    });
}

void GraphDotsItem::setDots(std::vector<Dots> dots) {
    dots_ = std::move(dots);
    update();
}

QRectF GraphDotsItem::boundingRect() const {
    return chart_->plotArea().adjusted(-8, -8, 8, 8);
}

const QPixmap &GraphDotsItem::dotImage(const QColor &color, double diameter, qreal pixelRatio) {
    const QString key = QStringLiteral("%1/%2/%3").arg(color.rgba()).arg(diameter).arg(pixelRatio);
    auto it = images_.find(key);
    if (it != images_.end())
        return *it;
    const int side = int(std::ceil(diameter * pixelRatio)) + 2;
    QPixmap image(side, side);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const double r = diameter * pixelRatio / 2;
        p.drawEllipse(QPointF(side / 2.0, side / 2.0), r, r);
    }
    image.setDevicePixelRatio(pixelRatio);
    return *images_.insert(key, image);
}

void GraphDotsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    const QRectF area = chart_->plotArea();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->save();
    painter->setClipRect(area.adjusted(-1, -1, 1, 1));
    for (const Dots &dots : dots_) {
        if (!dots.series || dots.diameter <= 0)
            continue;
        const QPixmap &image = dotImage(dots.color, dots.diameter, ratio);
        const QPointF half(image.width() / ratio / 2.0, image.height() / ratio / 2.0);
        const QRectF reach = area.adjusted(-half.x(), -half.y(), half.x(), half.y());
        for (const QPointF &value : dots.values) {
            const QPointF at = chart_->mapToPosition(value, dots.series);
            if (reach.contains(at))
                painter->drawPixmap(at - half, image);
        }
    }
    painter->restore();
}

} // namespace tarvo
