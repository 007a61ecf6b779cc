#pragma once

#include "platform/charts/chart_properties.h"
#include "platform/charts/hot_spot.h"
#include "platform/charts/zoom_band.h"

#include <QRect>
#include <functional>
#include <optional>

class QMouseEvent;
class QWidget;

namespace tarvo {

// The mouse as both chart controls read it: a left press on a data point is a hot spot; a
// left press elsewhere starts a rubber band (when zooming is allowed) whose release is a zoom.
// The caller raises its own mouseDown for every press.
class ChartPointer {
public:
    explicit ChartPointer(QWidget *surface) : band_(surface) {}

    // The data point pressed, if any.
    DataPointHit press(const QMouseEvent *event, const ChartProperties &props,
                       const std::function<DataPointHit(QPointF)> &hotSpotAt);
    void move(const QMouseEvent *event);
    // The rectangle to zoom into, when a drag ended.
    std::optional<QRect> release(const QMouseEvent *event);

private:
    ZoomBand band_;
};

} // namespace tarvo
