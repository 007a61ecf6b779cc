/*
 * Finds the drawn point a click hits by scanning each series in index order. Distances are
 * compared squared, so a square root is taken just once, for the winner.
 */
#include "platform/charts/hot_spot.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

double HotSpotRadius(int hotSpotSize) {
    // Sizes 0, 1 and 2 give 4, 6 and 8 pixels.
    return 4.0 + 2.0 * std::clamp(hotSpotSize, 0, 2);
}

DataPointHit NearestDataPoint(int subsets, int points, const PointLocator &locate, QPointF click,
                              double radius) {
    DataPointHit best;
    double bestDistance = radius * radius;
    for (int s = 0; s < subsets; ++s) {
        for (int p = 0; p < points; ++p) {
            const std::optional<QPointF> at = locate(s, p);
            if (!at)
                continue;
            const QPointF d = *at - click;
            const double distance = d.x() * d.x() + d.y() * d.y();
            // The second test lets in a first hit lying exactly on the radius.
            if (distance < bestDistance || (!best.found() && distance <= bestDistance)) {
                best = {s, p, 0};
                bestDistance = distance;
            }
        }
    }
    if (best.found())
        best.distance = std::sqrt(bestDistance);
    return best;
}

} // namespace tarvo
