#include "platform/charts/graph_dots_item.h"

#include "platform/charts/dot_image.h"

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

void GraphDotsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    const QRectF area = chart_->plotArea();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // A point inside the plot area is drawn whole, also where it sits on the frame (the first
    // and last frequency, a value on a fixed end); a point outside it (zoomed away) not at all.
    const QRectF inside = area.adjusted(-0.5, -0.5, 0.5, 0.5);
    const bool stamp = PaintsPixels(*painter);
    for (const Dots &dots : dots_) {
        if (!dots.series || dots.diameter <= 0)
            continue;
        const QImage &image = DotImage(dots.color, dots.diameter, ratio);
        const QPointF half(image.width() / ratio / 2.0, image.height() / ratio / 2.0);
        const double r = dots.diameter / 2;
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(dots.color);
        for (const QPointF &value : dots.values) {
            const QPointF at = chart_->mapToPosition(value, dots.series);
            if (!inside.contains(at))
                continue;
            if (stamp)
                painter->drawImage(at - half, image);
            else // a PDF or SVG gets circles that stay round at any size
                painter->drawEllipse(at, r, r);
        }
        painter->restore();
    }
}

} // namespace tarvo
