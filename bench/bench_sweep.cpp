// What a sweep costs beyond its fixed waits, per point: tuning and keying writes, the meter
// reading and its parse, storing, and the chart rebuild. A 50-point sweep on the "Kenwood" path
// against the station simulator; the waits are shortened and subtracted.
#include "bench/bench_app.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/sweep_clock.h"

#include <QComboBox>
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

    void sleep(int ms) override {
        QElapsedTimer t;
        t.start();
        QThread::msleep(static_cast<unsigned long>(std::min(ms, 15)));
        waitedNs += t.nsecsElapsed();
    }
    qint64 wholeSeconds() override { return 1'000'000 + virtualSeconds; }
    void processEventsUntilNextSecond() override {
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
    tarvo::frmMain window(tarvo::ShellEnvironment{dir.path(), clock});
    window.StartUp();
    window.Combo2->setCurrentIndex(0);
    window.Combo6->setEditText(QStringLiteral("Kenwood"));
    window.Combo7->setEditText(QStringLiteral("9600"));
    window.Combo8->setEditText(QStringLiteral("Com02"));
    window.Combo5->setCurrentIndex(0);
    const int points = static_cast<int>(state.range(0));

    for (auto _ : state) {
        window.Sweep.SetRange(14.0, 14.0 + 0.005 * (points - 1), 0.005);
        clock->waitedNs = 0;
        QElapsedTimer wall;
        wall.start();
        window.cmdRun_Click();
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
