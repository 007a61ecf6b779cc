#pragma once

#include "tarvoplot/charts/chart_layers.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QSize>
#include <QString>
#include <memory>
#include <vector>

class QWidget;

namespace tarvo {

// How a sweep's charts are drawn as a picture.
struct SweepPictureStyle {
    int parameterIndex = -1; // the Parameters list: "Smith" draws the Smith chart
    bool spline = false;
    bool bestFit = false;
    const ChartLayers *layers = nullptr; // the overlays drawn under the sweep, if any
};

// The size of each chart of a picture grid: a pane of a grid of four filling a 1920 x 1080
// screen, less the window's frame, menu and the gaps between the panes.
constexpr QSize GridChartSize(900, 480);

// The chart of a parameter ("Smith": the Smith chart, otherwise the graph) of a finished
// sweep, configured and overlaid, at `size`; never shown.
std::unique_ptr<QWidget> MakeSweepChart(const SweepDataSet &data, const SweepPictureStyle &style,
                                        QSize size);

// Draws the chart of a finished sweep offscreen, at the size the window gives it, and writes it
// to `path` (its ending chooses the format). No window is made.
bool SaveSweepPicture(const SweepDataSet &data, const SweepPictureStyle &style, const QString &path,
                      QString *error);

// Draws the charts of `parameters` (the Parameters list, one chart each) at GridChartSize and
// writes them as SaveChartGrid does: one chart alone, from two on in two columns; a PDF has a
// page for each. The style's parameterIndex is not used.
bool SaveSweepGrid(const SweepDataSet &data, const std::vector<int> &parameters,
                   const SweepPictureStyle &style, const QString &path, QString *error);

} // namespace tarvo
