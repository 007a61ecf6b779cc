#pragma once

#include "platform/charts/chart_pointer.h"
#include "platform/charts/graph_properties.h"
#include "platform/charts/trace_reduction.h"

#include <array>
#include <memory>
#include <vector>

class QChart;
class QLineSeries;
class QValueAxis;

namespace tarvo {

class GraphMarksItem;
class GraphMarkerLines;

// What the graph draws besides its own series: the reference traces of saved sweeps, as
// series of their own with their names in the legend, the marks of a finished sweep and the
// user's markers.
class GraphOverlay {
public:
    GraphOverlay(QChart *chart, QValueAxis *xAxis,
                 std::array<QValueAxis *, GraphProperties::MaxAxes> yAxes);
    ~GraphOverlay();
    GraphOverlay(const GraphOverlay &) = delete;
    GraphOverlay &operator=(const GraphOverlay &) = delete;

    // Call after the axes have their ranges. `columns` is the plot's width in pixels, which a
    // long reference trace is reduced to; `textScale` that of the marks' labels.
    void apply(const GraphProperties &props, int columns, double textScale);
    // Just the user's markers, which a drag changes many times a second: no rebuild of the rest.
    void setUserMarkers(const std::vector<UserMarker> &markers);
    // The user marker within grab distance of `at`, in chart coordinates.
    MarkerHit userMarkerAt(QPointF at) const;

private:
    QChart *chart_;
    QValueAxis *xAxis_;
    std::array<QValueAxis *, GraphProperties::MaxAxes> yAxes_;
    struct Reference {
        QLineSeries *series = nullptr; // owned by the chart; kept and reused
        ColumnReducedTrace drawn;      // the trace as the series holds it
        bool filled = false;           // the series holds `drawn`
    };
    std::vector<Reference> references_;
    GraphMarksItem *marks_;         // owned by the chart
    GraphMarkerLines *userMarkers_; // owned by the chart
};

// Widens the automatic Y ranges so the reference traces fit, over the frequencies the sweep
// shows: a reference is there to be compared, not cut off. `reduced` keeps the traces reduced
// to `columns` over that range from one rebuild to the next.
void WidenForReferences(const GraphProperties &props, double xMin, double xMax, int columns,
                        std::vector<ColumnReducedTrace> &reduced,
                        std::array<double, GraphProperties::MaxAxes> &yMin,
                        std::array<double, GraphProperties::MaxAxes> &yMax);

} // namespace tarvo
