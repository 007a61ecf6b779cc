// Rebuilding a chart after every measured point: a full ConfigureGraph or ConfigureSmithChart
// of a 500-point data set plus one render, at the chart's first on-screen size and on a large
// screen, alone and with a saved sweep of 100 001 points drawn under it for comparison.
// Arguments: sweep points, reference points, chart width, and 1 for a reference with a swing
// of an ohm every few hundred points (a noisy file) instead of the meter's tenth-of-an-ohm
// steps.
#include "bench/bench_app.h"
#include "bench/dipole_sweep.h"
#include "platform/charts/chart_overlay.h"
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

// A saved sweep of `points` points over the same band, a little off the live one, as the
// graph's R + jX (two traces) and the Smith chart (one) take it. Read to a tenth of an ohm as
// the meter does, or with an ohm of swing on top.
std::vector<tarvo::ReferenceTrace> graphReference(int points, bool noisy) {
    std::vector<tarvo::ReferenceTrace> traces(2);
    for (int s = 0; s < 2; ++s) {
        traces[size_t(s)].Label = QStringLiteral("before.s1p");
        traces[size_t(s)].Color = tarvo::ReferenceColor(s == 0 ? Qt::darkBlue : Qt::darkRed);
        traces[size_t(s)].Axis = s;
        traces[size_t(s)].Points.reserve(points);
    }
    auto reading = [](double ohms) { return std::round(ohms * 10) / 10; };
    for (int i = 0; i < points; ++i) {
        const double detune = (i - points / 2.0) / points;
        const double mhz = 14.0 + 0.499 * i / std::max(1, points - 1);
        const double swing = noisy ? std::sin(i * 0.01) : 0;
        traces[0].Points << QPointF(mhz, reading(48 + 30 * detune * detune + swing));
        traces[1].Points << QPointF(mhz, reading(110 * detune + swing));
    }
    return traces;
}

std::vector<tarvo::ReferenceTrace> smithReference(int points, bool noisy) {
    std::vector<tarvo::ReferenceTrace> graph = graphReference(points, noisy);
    tarvo::ReferenceTrace trace = graph[0];
    for (int i = 0; i < points; ++i)
        trace.Points[i] = QPointF(graph[0].Points[i].y() / 50, graph[1].Points[i].y() / 50);
    return {trace};
}

QSize chartSize(int width, QSize atFirstSize) {
    return width <= atFirstSize.width() ? atFirstSize : QSize(width, width * 8 / 14);
}

void renderOnce(QWidget &widget, QImage &image) {
    QPainter painter(&image);
    widget.render(&painter);
}

void BM_ConfigureGraph(benchmark::State &state) {
    ensureApplication();
    const tarvo::SweepDataSet data = DipoleSweep(int(state.range(0)));
    const std::vector<tarvo::ReferenceTrace> reference =
        state.range(1) > 0 ? graphReference(int(state.range(1)), state.range(3) != 0)
                           : std::vector<tarvo::ReferenceTrace>{};
    tarvo::GraphWidget graph;
    graph.resize(chartSize(int(state.range(2)), QSize(561, 465)));
    QImage image(graph.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        tarvo::ConfigureGraph(graph, data, 0, false, false); // R + jX: two series
        graph.setReferenceTraces(reference);                 // as the window does on every rebuild
        renderOnce(graph, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["scene_items"] = double(graph.scene()->items().size());
}
BENCHMARK(BM_ConfigureGraph)
    ->Args({500, 0, 561, 0})
    ->Args({500, 100001, 561, 0})
    ->Args({500, 100001, 561, 1})
    ->Args({500, 0, 1400, 0})
    ->Args({500, 100001, 1400, 0})
    ->Unit(benchmark::kMillisecond);

void BM_ConfigureSmithChart(benchmark::State &state) {
    ensureApplication();
    const tarvo::SweepDataSet data = DipoleSweep(int(state.range(0)));
    const std::vector<tarvo::ReferenceTrace> reference =
        state.range(1) > 0 ? smithReference(int(state.range(1)), state.range(3) != 0)
                           : std::vector<tarvo::ReferenceTrace>{};
    tarvo::SmithChartWidget chart;
    chart.resize(chartSize(int(state.range(2)), QSize(577, 467)));
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        tarvo::ConfigureSmithChart(chart, data);
        chart.setReferenceTraces(reference);
        renderOnce(chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ConfigureSmithChart)
    ->Args({500, 0, 577, 0})
    ->Args({500, 100001, 577, 0})
    ->Args({500, 100001, 577, 1})
    ->Args({500, 0, 1400, 0})
    ->Args({500, 100001, 1400, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
