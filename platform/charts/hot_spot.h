#pragma once

#include <QPointF>
#include <functional>
#include <optional>

namespace tarvo {

// How far from a data point, in pixels, a click still hits it, for HotSpotSize 0, 1 and 2.
double HotSpotRadius(int hotSpotSize);

struct DataPointHit {
    int subset = -1;
    int point = -1;
    double distance = 0; // from the click, in pixels
    bool found() const { return subset >= 0; }
};

// Where a point is drawn, in pixels; nothing when it is not drawn or out of view.
using PointLocator = std::function<std::optional<QPointF>(int subset, int point)>;

// The drawn data point nearest to `click` within `radius`. On a tie the lower series and then
// the lower point index win.
DataPointHit NearestDataPoint(int subsets, int points, const PointLocator &locate, QPointF click,
                              double radius);

} // namespace tarvo
