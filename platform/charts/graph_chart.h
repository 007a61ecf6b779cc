#pragma once

#include "platform/charts/axis_scale.h"
#include "platform/charts/graph_dots_item.h"
#include "platform/charts/graph_properties.h"
#include "platform/charts/trace_reduction.h"
#include "platform/charts/zoom_window.h"

#include <QCategoryAxis>
#include <QList>
#include <QPointF>
#include <QSizeF>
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

    // `viewSize` is the size of the view the chart fills: text, margins and the number of grid
    // steps follow it.
    void apply(const GraphProperties &props, const GraphZoom &zoom, QSizeF viewSize);
    // Lays the chart out now, legend included, after items were added or changed.
    void layOut();
    // Pixel columns across the plot area: the most points a line needs to be drawn exactly.
    int plotColumns() const;
    double textScale() const { return textScale_; }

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
    void applyFrequencyAxis(double dataMin, double dataMax, const GraphZoom &zoom,
                            const QFont &labelFont);
    void setFrequencyLabels(double min, double max, std::vector<AxisLabel> labels);
    void show(QXYSeries *series, QValueAxis *y, bool wanted);

    QChart *chart_;
    QCategoryAxis *xAxis_; // labels of our own, so that both ends of the sweep are labelled
    std::vector<AxisLabel> xLabels_;
    std::array<QValueAxis *, GraphProperties::MaxAxes> yAxes_{};
    std::vector<SubsetSeries> subsets_;
    GraphDotsItem *dotsItem_; // owned by the chart
    QList<QPointF> buffer_;
    std::vector<ColumnReducedTrace> referenceExtents_; // reference traces over the sweep
    QSizeF viewSize_;
    double textScale_ = 1;
};

} // namespace tarvo
