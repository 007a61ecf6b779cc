#pragma once

#include "platform/charts/chart_overlay.h"
#include "tarvoplot/compare/reference_sweep.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QColor>
#include <vector>

namespace tarvo {

class GraphWidget;
class SmithChartWidget;

// A sweep drawn under the current one: its points, its legend name and its own colour.
struct OverlaySweep {
    ReferenceSweep sweep;
    QColor color;
};

// Everything the charts draw over the current sweep.
struct ChartLayers {
    std::vector<OverlaySweep> overlays;
    std::vector<UserMarker> markers;
};

// Distinct pale colours for overlay n (0, 1, 2 ...), readable on the chart background and
// apart from the series, marker and mark colours. Overlay 0 is the pale blue a single
// comparison has always had; after the eighth the colours come round again.
QColor OverlayColor(int n);
// The lighter form of an overlay's colour in which it draws a parameter's second series (X,
// the phase), so that its two traces read as one sweep and still apart.
QColor OverlaySecondSeriesColor(const QColor &overlayColor);

// The largest SWR of any overlay at the frequencies the sweep covers; 0 when none has one.
double OverlayMaxSwr(const std::vector<OverlaySweep> &overlays, const SweepDataSet &data);

// The overlays and the automatic marks of a finished sweep (lowest SWR, resonances, the 2.0
// crossings) and the user's markers on the graph of a parameter. On the SWR graph the fixed
// scale takes the overlays' highest SWR too, so that none of them is cut off.
void ApplyGraphOverlays(GraphWidget &graph, const SweepDataSet &data, const ChartLayers &layers,
                        int parameterIndex, bool sweepFinished);
// The same on the Smith chart.
void ApplySmithOverlays(SmithChartWidget &smith, const SweepDataSet &data,
                        const ChartLayers &layers, bool sweepFinished);
// Both of the above: what the charts draw over a sweep, on the graph of the parameter and on
// the Smith chart alike.
void ApplyChartOverlays(GraphWidget &graph, SmithChartWidget &smith, const SweepDataSet &data,
                        const ChartLayers &layers, int parameterIndex, bool sweepFinished);

} // namespace tarvo
