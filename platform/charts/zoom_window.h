#pragma once

#include "platform/charts/graph_properties.h"

#include <array>
#include <utility>

namespace tarvo {

// The part of the full picture a zoomed chart shows, as fractions of the full X and Y ranges:
// x0 and y0 from the left and from the bottom, w and h the width and height.
struct ZoomWindow {
    double x0 = 0, y0 = 0, w = 1, h = 1;

    bool isFull() const { return x0 == 0 && y0 == 0 && w == 1 && h == 1; }

    // Zooms further into a part of what is shown now, given as fractions of the current window.
    ZoomWindow narrowedTo(double fx0, double fy0, double fw, double fh) const {
        return {x0 + fx0 * w, y0 + fy0 * h, fw * w, fh * h};
    }
    std::pair<double, double> xRange(double min, double max) const {
        return {min + (max - min) * x0, min + (max - min) * (x0 + w)};
    }
    std::pair<double, double> yRange(double min, double max) const {
        return {min + (max - min) * y0, min + (max - min) * (y0 + h)};
    }
};

// A zoom into the graph, held in the values it shows: the points that arrive during a sweep
// move the automatic scales, and the zoom must stay on the frequencies and values the user chose.
struct GraphZoom {
    bool active = false;
    double xMin = 0, xMax = 1;
    std::array<double, GraphProperties::MaxAxes> yMin{}, yMax{};
};

} // namespace tarvo
