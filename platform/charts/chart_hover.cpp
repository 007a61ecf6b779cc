/*
 * Shows a text label next to the pointer while it is on a data point. showAt asks source_ for the
 * text of the hit and hides the label when there is none; otherwise it sizes the label and lets
 * PlaceReadout find a spot on the surface that leaves the point visible.
 */
#include "platform/charts/chart_hover.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <array>

namespace tarvo {

namespace {
constexpr double Gap = 14; // between the pointer and the readout's nearest corner
constexpr double PointClearance = 6;
} // namespace

QRectF PlaceReadout(QSizeF size, QPointF pointer, QPointF point, double clearance,
                    const QRectF &bounds) {
    const double w = size.width(), h = size.height();
    // Above right first, as the eye reads away from the pointer; then the other corners.
    const std::array<QPointF, 4> corners = {
        QPointF(pointer.x() + Gap, pointer.y() - Gap - h),
        QPointF(pointer.x() + Gap, pointer.y() + Gap),
        QPointF(pointer.x() - Gap - w, pointer.y() - Gap - h),
        QPointF(pointer.x() - Gap - w, pointer.y() + Gap),
    };
    // The inner max keeps the upper limit from dropping below the lower one, which std::clamp
    // forbids; an oversized readout then starts at the left or top edge.
    auto clamped = [&](QPointF topLeft) {
        const double x =
            std::clamp(topLeft.x(), bounds.left(), std::max(bounds.left(), bounds.right() - w));
        const double y =
            std::clamp(topLeft.y(), bounds.top(), std::max(bounds.top(), bounds.bottom() - h));
        return QRectF(x, y, w, h);
    };
    // Tested after clamping, which can push a corner back over the point. With bounds from (0, 0)
    // to (200, 100), a 60 by 20 readout and pointer and point at (190, 10), the first corner
    // clamps to (140, 0) and covers the point; the second, at (140, 24), is taken.
    for (const QPointF &corner : corners) {
        const QRectF r = clamped(corner);
        if (!r.adjusted(-clearance, -clearance, clearance, clearance).contains(point))
            return r;
    }
    // A chart too small for any corner: beside the point, whatever the bounds.
    return QRectF(QPointF(point.x() + clearance + 1, point.y() - h / 2), size);
}

ChartHover::ChartHover(QWidget *surface) : surface_(surface), label_(new QLabel(surface)) {
    label_->setObjectName(QStringLiteral("readout"));
    // Without this the label would take mouse events meant for the surface beneath it.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setStyleSheet(
        QStringLiteral("QLabel { background-color: rgba(255, 255, 225, 235); color: black;"
                       " border: 1px solid rgb(120, 120, 120); padding: 2px 4px; }"));
    label_->hide();
}

void ChartHover::showAt(QPointF pointer, DataPointHit hit, std::optional<QPointF> pointAt) {
    pointer_ = pointer;
    const QString text =
        hit.found() && pointAt && source_ ? source_(hit.subset, hit.point) : QString();
    // Text is non-empty only if `pointAt` has a value, so it can be dereferenced below.
    if (text.isEmpty()) {
        hide();
        return;
    }
    label_->setText(text);
    // PlaceReadout needs the size for the new text, so this comes first.
    label_->adjustSize();
    const QRectF r =
        PlaceReadout(label_->size(), pointer, *pointAt, PointClearance, QRectF(surface_->rect()));
    label_->move(r.topLeft().toPoint());
    label_->raise();
    label_->show();
    shown_ = true;
}

void ChartHover::hide() {
    label_->hide();
    shown_ = false;
}

} // namespace tarvo
