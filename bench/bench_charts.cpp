// Rebuilding a chart after every measured point: a full ConfigureGraph or ConfigureSmithChart
// of a 500-point data set plus one render at the chart's on-screen size.
#include "bench/bench_app.h"
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/charts/smith_chart_view.h"

#include <QApplication>
#include <QChart>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// A dipole-like sweep over 500 points: resistance and reactance cross through resonance.
tarvo::SweepDataSet sweep(int points) {
    tarvo::SweepDataSet data;
    data.SetRange(14.0, 14.0 + 0.001 * (points - 1), 0.001);
    for (int i = 1; i <= data.PointCount; ++i) {
        const double detune = (i - data.PointCount / 2.0) / data.PointCount;
        data.Resistance[i] = 50 + 30 * detune * detune;
        data.Reactance[i] = 120 * detune;
        data.ZMagnitude[i] = std::hypot(data.Resistance[i], data.Reactance[i]);
        data.ZPhase[i] = std::atan2(data.Reactance[i], data.Resistance[i]) * 57.3;
        data.SwrValues[i] = 1 + 4 * std::fabs(detune);
    }
    data.MaxSwr = 3;
    return data;
}

void renderOnce(QWidget &widget, QImage &image) {
    QPainter painter(&image);
    widget.render(&painter);
}

void BM_ConfigureGraph(benchmark::State &state) {
    ensureApplication();
    const tarvo::SweepDataSet data = sweep(int(state.range(0)));
    tarvo::GraphWidget graph;
    graph.resize(561, 465);
    QImage image(graph.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        tarvo::ConfigureGraph(graph, data, 0, false, false); // R + jX: two series
        renderOnce(graph, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["scene_items"] = double(graph.scene()->items().size());
}
BENCHMARK(BM_ConfigureGraph)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_ConfigureSmithChart(benchmark::State &state) {
    ensureApplication();
    const tarvo::SweepDataSet data = sweep(int(state.range(0)));
    tarvo::SmithChartWidget chart;
    chart.resize(577, 467);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        tarvo::ConfigureSmithChart(chart, data);
        renderOnce(chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ConfigureSmithChart)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
