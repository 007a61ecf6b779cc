// The markers during a sweep and a drag: the table's readings of six markers after every
// measured point of a 500-point sweep, and one step of a marker dragged over a 500-point graph
// (the owner's answer to a move, then the repaint it causes).
#include "bench/bench_app.h"
#include "bench/bench_dipole.h"
#include "platform/charts/graph_widget.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/markers/marker_set.h"
#include "tarvoplot/markers/marker_table_widget.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

tarvo::SweepDataSet measured(int points) {
    tarvo::SweepDataSet data = DipoleSweep(points);
    data.MarkAllMeasured();
    return data;
}

tarvo::MarkerSet sixMarkers() {
    tarvo::MarkerSet markers;
    for (int i = 0; i < tarvo::MarkerSet::MaxMarkers; ++i)
        markers.add(14.05 + 0.07 * i);
    markers.select(3);
    return markers;
}

void BM_MarkerTableShowReadings(benchmark::State &state) {
    ensureApplication();
    const tarvo::SweepDataSet data = measured(500);
    const tarvo::MarkerSet markers = sixMarkers();
    tarvo::MarkerTableWidget table;
    for (auto _ : state)
        table.showReadings(markers, data);
}
BENCHMARK(BM_MarkerTableShowReadings)->Unit(benchmark::kMicrosecond);

void BM_GraphMarkerDragStep(benchmark::State &state) {
    ensureApplication();
    const tarvo::SweepDataSet data = measured(500);
    tarvo::MarkerSet markers = sixMarkers();
    tarvo::GraphWidget graph;
    graph.resize(561, 465);
    tarvo::ConfigureGraph(graph, data, 0, false, false);
    QImage image(graph.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        markers.move(3, 14.1 + 0.001 * (step++ % 300));
        graph.setUserMarkers(tarvo::UserMarkersFor(markers, data));
        QPainter painter(&image);
        graph.render(&painter);
    }
}
BENCHMARK(BM_GraphMarkerDragStep)->Unit(benchmark::kMillisecond);

} // namespace
