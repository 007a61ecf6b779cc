/*
 * Reads a mouse gesture as a hold on a data point or marker, a zoom or a click. press() decides
 * and leaves the outcome in markerId_ and clickPending_; move() and release() act on that state,
 * so one gesture's events must arrive in order.
 */
#include "platform/charts/chart_pointer.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>

namespace tarvo {

namespace {
// A hand resting on the button moves it a little: up to this many pixels is still a click.
constexpr double ClickTolerance = 4;
} // namespace

PointerPress ChartPointer::press(const QMouseEvent *event, const ChartProperties &props,
                                 const PointerTargets &targets) {
    // Another button leaves the state alone, so it cannot end a drag the left one began.
    if (event->button() != Qt::LeftButton)
        return {};
    const QPointF at = event->position();
    pressedAt_ = at;
    clickPending_ = false;
    markerId_ = 0;
    markerMoved_ = false;

    DataPointHit point;
    if (props.AllowDataHotSpots && !(event->modifiers() & Qt::ShiftModifier) && targets.dataPointAt)
        point = targets.dataPointAt(at);
    const MarkerHit marker = targets.markerAt ? targets.markerAt(at) : MarkerHit{};
    // At 3 pixels each the strict comparison fails and the point wins; at 2 against 3 the marker
    // does.
    if (marker.found() && (!point.found() || marker.distance < point.distance)) {
        markerId_ = marker.id;
        return {{}, marker.id};
    }
    if (point.found())
        return {point, 0};

    // The second press of a double click is no new place: one marker for one spot.
    clickPending_ = event->type() != QEvent::MouseButtonDblClick;
    if (props.AllowZooming != 0)
        band_.begin(at.toPoint());
    return {};
}

std::optional<QPointF> ChartPointer::move(const QMouseEvent *event) {
    const QPointF at = event->position();
    if (markerId_ != 0) {
        // Once markerMoved_ is set the tolerance no longer applies, so a marker can be dragged
        // back close to its start.
        if (!markerMoved_ && QLineF(pressedAt_, at).length() <= ClickTolerance)
            return std::nullopt;
        markerMoved_ = true;
        return at;
    }
    band_.extendTo(at.toPoint());
    return std::nullopt;
}

PointerRelease ChartPointer::release(const QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return {};
    const QPointF at = event->position();
    PointerRelease result;
    result.zoom = band_.finish(at.toPoint());
    // The click reports where the button went down: a slide of 3 pixels does not shift the new
    // marker.
    if (clickPending_ && !result.zoom && QLineF(pressedAt_, at).length() <= ClickTolerance)
        result.click = pressedAt_;
    clickPending_ = false;
    markerId_ = 0;
    markerMoved_ = false;
    return result;
}

int MarkerDeletedBy(const QKeyEvent *event, const std::vector<UserMarker> &markers) {
    if (event->key() != Qt::Key_Delete && event->key() != Qt::Key_Backspace)
        return 0;
    for (const UserMarker &m : markers)
        if (m.Selected)
            return m.Id;
    return 0;
}

} // namespace tarvo
