#include "tarvoplot/charts/sweep_picture.h"

#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/export/widget_export.h"
#include "tarvoplot/charts/chart_overlays.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/charts/smith_chart_view.h"
#include "tarvoplot/shell/twips.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// The largest SWR of the comparison over the frequencies the sweep covers.
double ReferenceMaxSwr(const ReferenceSweep &reference, const SweepDataSet &data) {
    const double lo = GraphXValue(data, 0);
    const double hi = GraphXValue(data, data.PointCount - 1);
    double top = 0;
    for (const ReferencePoint &p : reference.points)
        if (p.mhz >= lo && p.mhz <= hi && std::isfinite(p.swr))
            top = std::max(top, p.swr);
    return top;
}

// The charts' places in the window, in twips.
constexpr int GraphWidthTwips = 8415, GraphHeightTwips = 6975;
constexpr int SmithWidthTwips = 8655, SmithHeightTwips = 7005;

} // namespace

void ApplyChartOverlays(GraphWidget &graph, SmithChartWidget &smith, const SweepDataSet &data,
                        const ReferenceSweep *comparison, int parameterIndex, bool sweepFinished) {
    const int p = parameterIndex;
    // Marks belong to a finished sweep; while one runs, its lowest point may still come.
    const std::vector<SwrReading> readings =
        sweepFinished ? SweepReadings(data) : std::vector<SwrReading>{};
    const auto summary = SummariseSwr(readings);
    const std::vector<ZeroReactance> zeros = FindZeroReactance(readings);
    graph.setChartMarks(summary ? GraphMarks(*summary, data, p, zeros) : std::vector<ChartMark>{});
    smith.setChartMarks(summary ? SmithMarks(*summary, data, zeros) : std::vector<ChartMark>{});

    graph.setReferenceTraces(comparison ? GraphReferenceTraces(*comparison, p)
                                        : std::vector<ReferenceTrace>{});
    smith.setReferenceTraces(comparison ? SmithReferenceTraces(*comparison)
                                        : std::vector<ReferenceTrace>{});
    if (comparison && p == SwrParameterIndex) {
        // The fixed SWR scale takes the comparison's worst point too, so neither is cut off.
        graph.setWorkingAxis(0);
        graph.setManualMaxY(SwrScaleTop(std::max(data.MaxSwr, ReferenceMaxSwr(*comparison, data))));
    }
}

bool SaveSweepPicture(const SweepDataSet &data, const SweepPictureStyle &style, const QString &path,
                      QString *error) {
    GraphWidget graph;
    SmithChartWidget smith;
    graph.resize(TwipsToPixels(GraphWidthTwips), TwipsToPixels(GraphHeightTwips));
    smith.resize(TwipsToPixels(SmithWidthTwips), TwipsToPixels(SmithHeightTwips));
    const bool smithShown = style.parameterIndex == SmithParameterIndex;
    if (smithShown)
        ConfigureSmithChart(smith, data);
    else
        ConfigureGraph(graph, data, style.parameterIndex, style.spline, style.bestFit);
    ApplyChartOverlays(graph, smith, data, style.comparison, style.parameterIndex, true);
    QWidget *chart = smithShown ? static_cast<QWidget *>(&smith) : &graph;
    return SaveWidgetImage(chart, path, error);
}

} // namespace tarvo
