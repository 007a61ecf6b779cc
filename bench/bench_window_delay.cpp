// How long the window's event loop is kept waiting while a sweep runs: the window with the real
// clock, the station simulator behind it, Run clicked, and a 5 ms timer on the GUI thread that
// records its worst lateness until the sweep has ended. Two stations: the "Kenwood" path
// answering normally, and the "Hamlib" path through a real rigctld that stops answering after
// the first point (SIGSTOP), so every call of the engine waits out its bound.
#include "bench/bench_app.h"
#include "platform/ui/message_box.h"
#include "support/batch_run.h"
#include "support/rigctld_process.h"
#include "tarvoplot/shell/frm_main.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <benchmark/benchmark.h>
#include <csignal>

namespace {

using namespace tarvo;

// Runs the event loop until `signal` of `sender` fires or `timeoutMs` passes; true when it fired.
template <typename Sender, typename Signal>
bool waitForSignal(Sender *sender, Signal signal, int timeoutMs) {
    QEventLoop loop;
    bool fired = false;
    QObject::connect(sender, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return fired;
}

// The worst lateness of a 5 ms timer on the thread that makes it, while it runs.
class EventLoopLateness {
public:
    static constexpr int IntervalMs = 5;
    EventLoopLateness() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(IntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 sinceLast = m_sinceLast.restart();
            m_worstMs = std::max(m_worstMs, sinceLast - IntervalMs);
        });
    }
    void start() {
        m_sinceLast.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    qint64 worstMs() const { return m_worstMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_worstMs = 0;
};

// The peer the stalled case stops and lets go again, whatever way the run ends.
class StalledPeer {
public:
    explicit StalledPeer(qint64 pid) : m_pid(pid) {}
    ~StalledPeer() { resume(); }
    void stall() {
        if (!m_stalled.exchange(true))
            ::kill(static_cast<pid_t>(m_pid), SIGSTOP);
    }
    void resume() {
        if (m_stalled.exchange(false))
            ::kill(static_cast<pid_t>(m_pid), SIGCONT);
    }

private:
    qint64 m_pid;
    std::atomic<bool> m_stalled{false};
};

QString missingProgram(bool needsRigctld) {
    if (!QFileInfo(BinaryPath("stationsim")).isExecutable())
        return QStringLiteral("stationsim is not in ") + qEnvironmentVariable("TARVO_BIN_DIR");
    if (needsRigctld && QStandardPaths::findExecutable(QStringLiteral("rigctld")).isEmpty())
        return QStringLiteral("rigctld is not installed");
    return {};
}

void BM_WindowWorstDelayDuringSweep(benchmark::State &state) {
    const bool stallPeer = state.range(0) != 0;
    const int points = static_cast<int>(state.range(1));
    ensureApplication();
    if (!qEnvironmentVariableIsSet("TARVO_BIN_DIR"))
        qputenv("TARVO_BIN_DIR", QCoreApplication::applicationDirPath().toLocal8Bit());
    if (const QString missing = missingProgram(stallPeer); !missing.isEmpty()) {
        state.SkipWithError(qPrintable(missing));
        return;
    }
    QStringList messages;
    const MessageHandler previousHandler = SetMessageHandler(
        [&](QWidget *, const QString &, const QString &text) { messages << text; });

    for (auto _ : state) {
        QTemporaryDir dir;
        QProcess sim;
        QString error;
        const QString radio = StartSimulatedRadio(sim, dir.path(), &error);
        RigctldProcess rigctld;
        if (!radio.isEmpty() && stallPeer)
            rigctld.start(2014, radio, &error, {"-s", "9600", "-P", "RIG"});
        const QByteArray hamlibLines =
            stallPeer ? "HamlibRig=2\r\nHamlibPort=" + rigctld.endpoint().toLatin1() + "\r\n"
                      : QByteArray();
        if (!error.isEmpty() ||
            !WriteBatchConfig(dir.path(), stallPeer ? "Hamlib" : "Kenwood", "0", hamlibLines)) {
            state.SkipWithError(error.isEmpty() ? "config.ini not written" : qPrintable(error));
            StopSimulator(sim);
            break;
        }
        messages.clear();
        StalledPeer peer(rigctld.process().processId());
        qint64 worstMs = 0;
        double sweepSeconds = 0;
        int measured = 0;
        {
            frmMain window(ShellEnvironment{dir.path(), {}});
            window.StartUp();
            if (!waitForSignal(&window, &frmMain::startedUp, 10000)) {
                state.SkipWithError("the window did not start up");
                break;
            }
            window.show();
            window.Sweep.SetRange(14.0, 14.0 + 0.05 * (points - 1), 0.05);
            if (stallPeer)
                QObject::connect(
                    &window.engine(), &SweepEngine::pointDone, &window.engine(),
                    [&peer](int index) {
                        if (index == 1)
                            peer.stall();
                    },
                    Qt::DirectConnection);
            EventLoopLateness lateness;
            QElapsedTimer wall;
            lateness.start();
            wall.start();
            window.cmdRun->click();
            const bool ended =
                window.sweepRunning() ? waitForSignal(&window, &frmMain::sweepEnded, 180000) : true;
            lateness.stop();
            sweepSeconds = double(wall.elapsed()) / 1000.0;
            peer.resume();
            if (!ended) {
                window.cmdStop->click();
                waitForSignal(&window, &frmMain::sweepEnded, 30000);
                state.SkipWithError("the sweep did not end within 3 minutes");
            }
            worstMs = lateness.worstMs();
            measured = window.lastSweep().measured;
        }
        StopSimulator(sim);
        state.SetIterationTime(sweepSeconds);
        state.counters["worst_delay_ms"] = double(worstMs);
        state.counters["goal_ms"] = stallPeer ? 250 : 100;
        state.counters["points"] = points;
        state.counters["measured"] = measured;
        state.counters["sweep_s"] = sweepSeconds;
        if (!messages.isEmpty())
            state.SetLabel(messages.join(QStringLiteral(" | ")).simplified().toStdString());
    }
    SetMessageHandler(previousHandler);
}

} // namespace

// Args: stalled peer (0 or 1), points.
BENCHMARK(BM_WindowWorstDelayDuringSweep)
    ->ArgNames({"stalled", "points"})
    ->Args({0, 4})
    ->Args({1, 4})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
