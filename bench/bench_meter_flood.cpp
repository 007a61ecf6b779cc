// How long one meter reading blocks while the device floods the port: the 200 ms wait and the
// read after it, however fast the bytes come.
#include "bench_app.h"
#include "platform/pty/pseudo_terminal.h"
#include "platform/serial/serial_comm.h"
#include "tarvoplot/sweep/sweep_engine.h"

#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

static void BM_ReadMeterFloodingDevice(benchmark::State &state) {
    ensureApplication();
    QTemporaryDir dir;
    tarvo::PseudoTerminal meter;
    if (!meter.open() || !meter.linkAsPort(dir.filePath(QStringLiteral("ports")), 1)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    tarvo::SweepEngine engine(dir.path(), nullptr);
    if (!engine.openMeterPort()) {
        state.SkipWithError("the meter port did not open");
        return;
    }
    engine.Timer1->stop();

    std::atomic<bool> stop{false};
    std::thread flood([&] {
        const QByteArray chunk(256, '#');
        while (!stop) {
            if (meter.writeWithoutWaiting(chunk) <= 0)
                std::this_thread::yield();
            meter.readAvailable();
        }
    });
    for (auto _ : state)
        engine.ReadMeter();
    stop = true;
    flood.join();
    engine.Timer1->stop();
}
BENCHMARK(BM_ReadMeterFloodingDevice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
