#include "platform/charts/chart_pointer.h"

#include <QMouseEvent>

namespace tarvo {

DataPointHit ChartPointer::press(const QMouseEvent *event, const ChartProperties &props,
                                 const std::function<DataPointHit(QPointF)> &hotSpotAt) {
    if (event->button() != Qt::LeftButton)
        return {};
    if (props.AllowDataHotSpots) {
        const DataPointHit hit = hotSpotAt(event->position());
        if (hit.found())
            return hit;
    }
    if (props.AllowZooming != 0)
        band_.begin(event->position().toPoint());
    return {};
}

void ChartPointer::move(const QMouseEvent *event) {
    band_.extendTo(event->position().toPoint());
}

std::optional<QRect> ChartPointer::release(const QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return std::nullopt;
    return band_.finish(event->position().toPoint());
}

} // namespace tarvo
