#pragma once

#include "platform/charts/axis_scale.h"
#include "platform/charts/graph_dots_item.h"
#include "platform/charts/graph_properties.h"
#include "platform/charts/zoom_window.h"

#include <QCategoryAxis>
#include <QList>
#include <QPointF>
#include <array>
#include <vector>

class QChart;
class QLineSeries;
class QSplineSeries;
class QValueAxis;
class QXYSeries;

namespace tarvo {

// Brings a QChart in line with the graph's properties. The series and axes are created once and
// reused, so rebuilding the graph after every measured point allocates no chart items.
class GraphChart {
public:
    explicit GraphChart(QChart *chart);
    GraphChart(const GraphChart &) = delete;
    GraphChart &operator=(const GraphChart &) = delete;

    void apply(const GraphProperties &props, const GraphZoom &zoom);

    // The series shown for a subset, for mapping its points to the screen; null when the
    // subset is not drawn.
    QXYSeries *dotSeries(int subset) const;
    QValueAxis *yAxis(int axis) const { return yAxes_[size_t(axis)]; }
    QValueAxis *xAxis() const { return xAxis_; }
    // The series currently drawn, for tests of what a plotting method shows.
    int visibleSeriesCount() const;

private:
    // One subset's series, owned by the chart. Only those its plotting method needs are shown.
    struct SubsetSeries {
        QLineSeries *line = nullptr;     // line method
        QSplineSeries *spline = nullptr; // spline method
        QLineSeries *fit = nullptr;      // best-fit curve
        QXYSeries *dots = nullptr;       // the one of these that is shown
    };

    void applyTexts(const GraphProperties &props);
    // Shows the series of one subset and adds its markers to `dots`.
    void applySubset(const GraphProperties &props, int subset, SubsetSeries &s,
                     std::vector<GraphDotsItem::Dots> &dots);
    void applyAxes(const GraphProperties &props, const GraphZoom &zoom);
    void setFrequencyLabels(double min, double max, bool labelEnds);
    void show(QXYSeries *series, QValueAxis *y, bool wanted);

    QChart *chart_;
    QCategoryAxis *xAxis_; // labels of our own, so that both ends of the sweep are labelled
    std::vector<AxisLabel> xLabels_;
    std::array<QValueAxis *, GraphProperties::MaxAxes> yAxes_{};
    std::vector<SubsetSeries> subsets_;
    GraphDotsItem *dotsItem_; // owned by the chart
    QList<QPointF> buffer_;
};

} // namespace tarvo
