/*
 * Builds sweep charts as offscreen widgets and hands them to the export functions. MakeSweepChart
 * picks the Smith chart or the graph by parameter index, and both save functions go through it. A
 * widget is resized first, then configured, then overlaid. The save functions own the widgets
 * until the export call has returned.
 */
#include "tarvoplot/charts/sweep_picture.h"

#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/export/chart_grid_export.h"
#include "platform/export/widget_export.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/charts/smith_chart_view.h"
#include "tarvoplot/shell/twips.h"

namespace tarvo {

namespace {

// The charts' places in the window, in twips.
constexpr int GraphWidthTwips = 8415, GraphHeightTwips = 6975;
constexpr int SmithWidthTwips = 8655, SmithHeightTwips = 7005;

} // namespace

std::unique_ptr<QWidget> MakeSweepChart(const SweepDataSet &data, const SweepPictureStyle &style,
                                        QSize size) {
    // Stands in when the style has no layers, so that both branches can pass a reference.
    static const ChartLayers none;
    const ChartLayers &layers = style.layers ? *style.layers : none;
    if (style.parameterIndex == SmithParameterIndex) {
        auto smith = std::make_unique<SmithChartWidget>();
        smith->resize(size);
        ConfigureSmithChart(*smith, data);
        ApplySmithOverlays(*smith, data, layers, true);
        return smith;
    }
    auto graph = std::make_unique<GraphWidget>();
    graph->resize(size);
    ConfigureGraph(*graph, data, style.parameterIndex, style.spline, style.bestFit);
    ApplyGraphOverlays(*graph, data, layers, style.parameterIndex, true);
    return graph;
}

bool SaveSweepPicture(const SweepDataSet &data, const SweepPictureStyle &style, const QString &path,
                      QString *error) {
    // The two kinds of chart have different places in the window, so the size depends on the
    // parameter too.
    const QSize size = style.parameterIndex == SmithParameterIndex
                           ? QSize(TwipsToPixels(SmithWidthTwips), TwipsToPixels(SmithHeightTwips))
                           : QSize(TwipsToPixels(GraphWidthTwips), TwipsToPixels(GraphHeightTwips));
    const std::unique_ptr<QWidget> chart = MakeSweepChart(data, style, size);
    return SaveWidgetImage(chart.get(), path, error);
}

bool SaveSweepGrid(const SweepDataSet &data, const std::vector<int> &parameters,
                   const SweepPictureStyle &style, const QString &path, QString *error) {
    // The export takes plain pointers; this vector owns the widgets and must live until
    // SaveChartGrid returns.
    std::vector<std::unique_ptr<QWidget>> owned;
    std::vector<QWidget *> charts;
    for (const int parameter : parameters) {
        // A copy per chart: the parameter changes, while spline, best fit and layers stay as the
        // caller set them.
        SweepPictureStyle one = style;
        one.parameterIndex = parameter;
        owned.push_back(MakeSweepChart(data, one, GridChartSize));
        charts.push_back(owned.back().get());
    }
    return SaveChartGrid(charts, charts.size() > 1 ? 2 : 1, path, error);
}

} // namespace tarvo
