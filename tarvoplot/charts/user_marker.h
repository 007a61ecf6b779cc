#pragma once

#include <QColor>
#include <limits>

// Stand-in until the user markers reach platform/charts/chart_overlay.h: the same struct, so
// the layers build today. Remove this file (and its include in chart_layers.h) once
// chart_overlay.h defines UserMarker.
namespace tarvo {

// A marker the user placed, drawn on every chart in its own colour.
struct UserMarker {
    int Id = 0;     // 1..6; the chart labels it with this number
    double Mhz = 0; // graph: a vertical line at this frequency
    double SmithR = std::numeric_limits<double>::quiet_NaN(); // Smith chart: normalised r + jx
    double SmithX = std::numeric_limits<double>::quiet_NaN(); //   at that frequency; not drawn
                                                              //   there while either is NaN
    QColor Color;
    bool Selected = false; // drawn heavier; Delete removes it
};

} // namespace tarvo
