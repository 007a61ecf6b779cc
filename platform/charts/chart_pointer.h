#pragma once

#include "platform/charts/chart_properties.h"
#include "platform/charts/hot_spot.h"
#include "platform/charts/zoom_band.h"

#include <QPointF>
#include <QRect>
#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace tarvo {

// A user marker under the pointer: its id (0: none) and how far the pointer is from what is
// drawn of it, in pixels.
struct MarkerHit {
    int id = 0;
    double distance = 0;
    bool found() const { return id > 0; }
};

// How far from a marker's line or ring, in pixels, a press still takes hold of it.
inline constexpr double MarkerGrabDistance = 5;

// What a chart tells the pointer about the place under it.
struct PointerTargets {
    std::function<DataPointHit(QPointF)> dataPointAt;
    std::function<MarkerHit(QPointF)> markerAt;
};

// What a press took hold of.
struct PointerPress {
    DataPointHit dataPoint; // raise dataHotSpot
    int markerId = 0;       // raise markerSelected; moves of the pointer now drag it
};

// What a release ended.
struct PointerRelease {
    std::optional<QRect> zoom;    // the rectangle to zoom into, when a drag ended
    std::optional<QPointF> click; // a plain click away from points and markers: place here
};

// The mouse as both chart controls read it. A left press takes hold of what is nearest under
// it: a data point (a hot spot) or a user marker (selected; a drag moves it); on a tie the data
// point, so a marker placed on a measured point leaves the point's click as it was. With Shift
// held the data points are passed over. A left press on neither starts a rubber band (when
// zooming is allowed) whose release is a zoom, or, when the pointer stayed within a few pixels,
// a click that places a marker. The caller raises its own mouseDown for every press.
class ChartPointer {
public:
    explicit ChartPointer(QWidget *surface) : band_(surface) {}

    PointerPress press(const QMouseEvent *event, const ChartProperties &props,
                       const PointerTargets &targets);
    // Where the dragged marker goes, while one is dragged past the click tolerance.
    std::optional<QPointF> move(const QMouseEvent *event);
    PointerRelease release(const QMouseEvent *event);

    // The marker a press took hold of, until the button is released; 0 for none.
    int draggedMarker() const { return markerId_; }

private:
    ZoomBand band_;
    QPointF pressedAt_;
    bool clickPending_ = false; // a press on nothing that may still end as a click
    int markerId_ = 0;
    bool markerMoved_ = false;
};

// The marker a key asks to remove: the selected one, for Delete or Backspace; 0 for none.
int MarkerDeletedBy(const QKeyEvent *event, const std::vector<UserMarker> &markers);

} // namespace tarvo
