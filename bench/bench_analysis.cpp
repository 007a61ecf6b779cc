// The Analysis window's cost per measured point: every visible chart rebuilt from a 500-point
// data set (the four default charts: SWR, Smith, R + jX, return loss), alone and with the
// paint that follows, at the window's first size and maximised on a 1920 x 1080 screen.
// Arguments: chart count, window width, window height, 1 to paint after the rebuild.
#include "bench/bench_app.h"
#include "bench/bench_dipole.h"
#include "tarvoplot/analysis/analysis_window.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void BM_AnalysisPointAdded(benchmark::State &state) {
    ensureApplication();
    const tarvo::SweepDataSet data = DipoleSweep(500);
    tarvo::AnalysisWindow window(data, QString());
    window.setChartCount(int(state.range(0)));
    window.resize(int(state.range(1)), int(state.range(2)));
    window.show();
    const bool paint = state.range(3) != 0;
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.pointAdded(data.PointCount);
        if (paint) {
            QPainter painter(&image);
            window.render(&painter);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_AnalysisPointAdded)
    ->Args({4, 690, 900, 0})
    ->Args({4, 690, 900, 1})
    ->Args({1, 690, 900, 1})
    ->Args({4, 1920, 1050, 0})
    ->Args({4, 1920, 1050, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
