#pragma once

#include "tarvoplot/compare/reference_sweep.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QString>

namespace tarvo {

class GraphWidget;
class SmithChartWidget;

// What the charts draw over a sweep: the marks of a finished one (lowest SWR, the 2.0 crossings)
// and the comparison sweep, on the graph of the parameter and on the Smith chart alike.
void ApplyChartOverlays(GraphWidget &graph, SmithChartWidget &smith, const SweepDataSet &data,
                        const ReferenceSweep *comparison, int parameterIndex, bool sweepFinished);

// How a sweep's chart is drawn as a picture.
struct SweepPictureStyle {
    int parameterIndex = -1; // the Parameters list: "Smith" draws the Smith chart
    bool spline = false;
    bool bestFit = false;
    const ReferenceSweep *comparison = nullptr;
};

// Draws the chart of a finished sweep offscreen, at the size the window gives it, and writes it
// to `path` (its ending chooses the format). No window is made.
bool SaveSweepPicture(const SweepDataSet &data, const SweepPictureStyle &style, const QString &path,
                      QString *error);

} // namespace tarvo
