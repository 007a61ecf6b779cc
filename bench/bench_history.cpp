// What keeping and reopening the session's sweeps costs: opening a saved 500-point sweep (our
// CSV with its header, and a Touchstone file) into a data set, and the memory a session of
// full sweeps holds.
#include "tarvoplot/history/sweep_file_open.h"
#include "tarvoplot/history/sweep_file_save.h"
#include "tarvoplot/history/sweep_history.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

tarvo::SweepRecord fullSweep() {
    tarvo::SweepRecord record;
    record.controlPath = QStringLiteral("Hamlib");
    record.note = QStringLiteral("500 points, 1.8 to 6.79 MHz");
    record.data.SetRange(1.8, 1.8 + 0.01 * 499, 0.01);
    for (int i = 1; i <= record.data.PointCount; ++i) {
        tarvo::MeterValues meter;
        meter.MeterR = 30 + 20 * std::sin(i * 0.05);
        meter.MeterX = 40 * std::cos(i * 0.03);
        meter.MeterZ = std::hypot(meter.MeterR, meter.MeterX);
        meter.MeterPowerLevel = 40;
        record.data.StoreOutcome(i, tarvo::PointOutcome::Measured, meter);
    }
    return record;
}

void BM_OpenSweepFile(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path =
        dir.filePath(state.range(0) ? QStringLiteral("a.s1p") : QStringLiteral("a.csv"));
    QString message;
    if (!tarvo::SaveSweepFile(path, fullSweep(), &message)) {
        state.SkipWithError("cannot save");
        return;
    }
    for (auto _ : state) {
        auto record = tarvo::OpenSweepFile(path, &message);
        benchmark::DoNotOptimize(record);
    }
    state.SetLabel(state.range(0) ? "500-point .s1p" : "500-point CSV");
}
BENCHMARK(BM_OpenSweepFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Bytes a record of a full sweep keeps in the history: its arrays, counted from their sizes.
void BM_SessionOfFullSweeps(benchmark::State &state) {
    const int sweeps = int(state.range(0));
    const tarvo::SweepRecord record = fullSweep();
    for (auto _ : state) {
        tarvo::SweepHistory history;
        for (int n = 0; n < sweeps; ++n)
            history.add(record);
        benchmark::DoNotOptimize(history.records().size());
    }
    const auto &d = record.data;
    const double arrayBytes = 8.0 * double(d.ZMagnitude.capacity()) * sizeof(double) +
                              double(d.WithoutReading.size()) / 8;
    state.counters["bytes_per_sweep"] = arrayBytes + sizeof(tarvo::SweepRecord);
    state.counters["session_MB"] = (arrayBytes + sizeof(tarvo::SweepRecord)) * sweeps / 1e6;
}
BENCHMARK(BM_SessionOfFullSweeps)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
