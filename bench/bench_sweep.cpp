// What a sweep costs the engine beyond its fixed waits, per point: tuning and keying writes,
// the meter reading and its parse, the read-back at the end. A 50-point sweep on the "Kenwood"
// path against the station simulator; the waits are shortened and subtracted. (The window's
// chart rebuilds run on its own thread: bench_charts measures them.)
#include "bench/bench_app.h"
#include "tarvoplot/sweep/sweep_clock.h"
#include "tarvoplot/sweep/sweep_engine.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

// Real time for the program's work, but every wait kept short and measured: the sample wait
// passes in virtual seconds, a blocking pause sleeps at most 15 ms (the simulator answers the
// meter within a millisecond).
class MeasuringClock : public tarvo::SweepClock {
public:
    qint64 waitedNs = 0;
    qint64 virtualSeconds = 0;

    bool sleep(int ms, const tarvo::StopFlag &) override {
        QElapsedTimer t;
        t.start();
        QThread::msleep(static_cast<unsigned long>(std::min(ms, 15)));
        waitedNs += t.nsecsElapsed();
        return true;
    }
    qint64 wholeSeconds() override { return 1'000'000 + virtualSeconds; }
    qint64 monotonicMs() override { return QDateTime::currentMSecsSinceEpoch(); }
    void serveEventsUntilNextSecond(const tarvo::StopFlag &) override {
        QElapsedTimer t;
        t.start();
        QCoreApplication::processEvents();
        waitedNs += t.nsecsElapsed();
        ++virtualSeconds;
    }
};

void BM_SweepOverheadPerPoint(benchmark::State &state) {
    ensureApplication();
    QTemporaryDir dir;
    QProcess sim;
    sim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/stationsim"),
              {"--config-dir", dir.path()});
    QByteArray out;
    while (!out.contains("radio:") && sim.waitForReadyRead(5000))
        out += sim.readAllStandardOutput();
    if (!out.contains("radio:")) {
        state.SkipWithError("stationsim did not start");
        return;
    }
    auto clock = std::make_shared<MeasuringClock>();
    tarvo::SweepEngine engine(dir.path(), clock);
    tarvo::StationSettings settings;
    settings.controlProgram = QStringLiteral("Kenwood");
    settings.rigBaudRate = QStringLiteral("9600");
    settings.rigComPort = QStringLiteral("Com02");
    settings.sampleIndex = 0;
    engine.setSettings(settings);
    if (!engine.openMeterPort()) {
        state.SkipWithError("no meter port");
        return;
    }
    const int points = static_cast<int>(state.range(0));

    for (auto _ : state) {
        tarvo::SweepDataSet plan;
        plan.SetRange(14.0, 14.0 + 0.005 * (points - 1), 0.005);
        clock->waitedNs = 0;
        QElapsedTimer wall;
        wall.start();
        engine.runSweep(plan);
        const double overhead = double(wall.nsecsElapsed() - clock->waitedNs) / 1e9;
        state.SetIterationTime(overhead / points);
    }
    state.counters["points"] = points;
    sim.terminate();
    sim.waitForFinished(3000);
}

} // namespace

BENCHMARK(BM_SweepOverheadPerPoint)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
