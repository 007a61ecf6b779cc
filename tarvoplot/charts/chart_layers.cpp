#include "tarvoplot/charts/chart_layers.h"

#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "tarvoplot/charts/chart_overlays.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/sweep/sweep_summary.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvo {

QColor OverlayColor(int n) {
    // Mid-pale hues a step from white: each apart from the dark blue and dark red series, the
    // green and orange marks and the saturated marker colours, and from one another.
    static const std::array<QColor, 8> colors{
        QColor(140, 140, 226), // pale blue
        QColor(214, 130, 214), // orchid
        QColor(100, 190, 170), // sea green
        QColor(200, 170, 90),  // sand
        QColor(226, 140, 140), // rose
        QColor(150, 150, 150), // grey
        QColor(130, 200, 235), // sky
        QColor(120, 200, 100), // spring green
    };
    const size_t count = colors.size();
    return colors[(size_t(std::max(0, n)) % count)];
}

QColor OverlaySecondSeriesColor(const QColor &overlayColor) {
    // Two fifths of the way on to white: lighter, but still clear of the background.
    auto lighter = [](int c) { return c + (255 - c) * 2 / 5; };
    return QColor(lighter(overlayColor.red()), lighter(overlayColor.green()),
                  lighter(overlayColor.blue()));
}

double OverlayMaxSwr(const std::vector<OverlaySweep> &overlays, const SweepDataSet &data) {
    const double a = GraphXValue(data, 0);
    const double b = GraphXValue(data, data.PointCount - 1);
    const double lo = std::min(a, b), hi = std::max(a, b);
    double top = 0;
    for (const OverlaySweep &overlay : overlays)
        for (const ReferencePoint &p : overlay.sweep.points)
            if (p.mhz >= lo && p.mhz <= hi && std::isfinite(p.swr))
                top = std::max(top, p.swr);
    return top;
}

namespace {

// What a finished sweep found for its marks: nothing while one runs, since its lowest point
// may still come.
struct SweepFindings {
    std::optional<SwrSummary> summary;
    std::vector<ZeroReactance> zeros;
};

SweepFindings FindingsOf(const SweepDataSet &data, bool sweepFinished) {
    if (!sweepFinished)
        return {};
    const std::vector<SwrReading> readings = SweepReadings(data);
    return {SummariseSwr(readings), FindZeroReactance(readings)};
}

} // namespace

void ApplyGraphOverlays(GraphWidget &graph, const SweepDataSet &data, const ChartLayers &layers,
                        int parameterIndex, bool sweepFinished) {
    const int p = parameterIndex;
    const SweepFindings found = FindingsOf(data, sweepFinished);
    graph.setChartMarks(found.summary ? GraphMarks(*found.summary, data, p, found.zeros)
                                      : std::vector<ChartMark>{});
    std::vector<ReferenceTrace> traces;
    for (const OverlaySweep &overlay : layers.overlays)
        for (ReferenceTrace &trace : GraphReferenceTraces(overlay.sweep, p, overlay.color))
            traces.push_back(std::move(trace));
    graph.setReferenceTraces(std::move(traces));
    graph.setUserMarkers(layers.markers);
    if (!layers.overlays.empty() && p == SwrParameterIndex) {
        // The fixed SWR scale takes the overlays' worst point too, so none is cut off.
        graph.setWorkingAxis(0);
        graph.setManualMaxY(
            SwrScaleTop(std::max(data.MaxSwr, OverlayMaxSwr(layers.overlays, data))));
    }
}

void ApplySmithOverlays(SmithChartWidget &smith, const SweepDataSet &data,
                        const ChartLayers &layers, bool sweepFinished) {
    const SweepFindings found = FindingsOf(data, sweepFinished);
    smith.setChartMarks(found.summary ? SmithMarks(*found.summary, data, found.zeros)
                                      : std::vector<ChartMark>{});
    std::vector<ReferenceTrace> traces;
    for (const OverlaySweep &overlay : layers.overlays)
        for (ReferenceTrace &trace : SmithReferenceTraces(overlay.sweep, overlay.color))
            traces.push_back(std::move(trace));
    smith.setReferenceTraces(std::move(traces));
    smith.setUserMarkers(layers.markers);
}

void ApplyChartOverlays(GraphWidget &graph, SmithChartWidget &smith, const SweepDataSet &data,
                        const ChartLayers &layers, int parameterIndex, bool sweepFinished) {
    ApplyGraphOverlays(graph, data, layers, parameterIndex, sweepFinished);
    ApplySmithOverlays(smith, data, layers, sweepFinished);
}

} // namespace tarvo
