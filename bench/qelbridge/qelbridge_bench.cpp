// Round trips to the broker on a private bus: a bare D-Bus ping, SetFreq with 0, 1 and 10
// subscribed parties and its ratio to the ping, SetFreq from many clients at once (throughput,
// worst wait and how evenly they are served), an honest client among busy ones, the broker's
// resident memory while 1000 connectors are held, and an introspection flood.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QFile>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "qelbridge/interface/qelbridge_names.h"
#include "subscriber_thread.h"
#include "support/private_bus.h"

using namespace qelbridge;

namespace {

// Starts a broker on a private bus, gets one rig object from it and times calls to that object
// from one or many connections. main fills g_bus and g_rig before the benchmarks run, and they
// only read them, so the worker threads need no lock for either. Most calls block until the reply,
// so the elapsed time is the whole round trip. Where calls are sent without waiting, a blocking
// call on the same connection follows, to wait until they have been dealt with. Connections are
// kept by name: the benchmarks share "bench", while those that open other names close them again.
PrivateBus *g_bus = nullptr;
QString g_rig;

// Qt returns the existing connection when the name is already open, so this is the very party that
// main opened and that holds the connector. A benchmark must not disconnect "bench", because later
// ones still use it.
QDBusConnection benchParty() {
    return QDBusConnection::connectToBus(g_bus->address(), QStringLiteral("bench"));
}

// Blocks for the reply. A reply without an object path gives an empty string, not an error.
QString createConnector(QDBusConnection bus) {
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), QString::fromLatin1(kRootPath),
        QString::fromLatin1(kBridgeInterface), QStringLiteral("CreateConnector")));
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

// Returns 0 both when the process has no readable status file and when the line is absent, so 0
// means unknown. For "VmRSS: 5120 kB" the label's six characters are cut, the rest is trimmed and
// the first word gives 5120.
double residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// The ping asks for nothing but an empty reply, so its time is the floor that the SetFreq figures
// are compared with.
void BM_PeerPing(benchmark::State &state) {
    QDBusConnection bus = benchParty();
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), QString::fromLatin1(kRootPath),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    for (auto _ : state)
        if (bus.call(ping).type() != QDBusMessage::ReplyMessage)
            state.SkipWithError("ping failed");
}
// Wall time is needed because this thread mostly sleeps until the reply comes; its CPU time would
// leave out the broker's work.
BENCHMARK(BM_PeerPing)->UseRealTime();

void BM_SetFreq(benchmark::State &state) {
    QDBusConnection bus = benchParty();
    SubscriberThread subscribers;
    // Done before the loop, so setting up the subscribers is not timed.
    subscribers.resubscribe(g_bus->address(), g_rig, int(state.range(0)));
    QDBusMessage setFreq = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), g_rig,
                                                          QString::fromLatin1(kRigInterface),
                                                          QStringLiteral("SetFreq"));
    // The same message is sent on every pass, so building it is not timed either.
    setFreq << 14.2;
    for (auto _ : state)
        if (bus.call(setFreq).type() != QDBusMessage::ReplyMessage)
            state.SkipWithError("SetFreq failed");
    state.counters["subscribers"] = double(state.range(0));
}
BENCHMARK(BM_SetFreq)->Arg(0)->Arg(1)->Arg(10)->UseRealTime();

QDBusMessage setFreqCall(double mhz) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), g_rig,
                                                       QString::fromLatin1(kRigInterface),
                                                       QStringLiteral("SetFreq"));
    // The argument must be a double: the stream operator takes the D-Bus type from the C++ type,
    // and an int would change the call's signature.
    call << mhz;
    return call;
}

// SetFreq with one subscriber against a bare ping, measured side by side so that both see the
// same machine load: the broker's own share of a relayed call.
void BM_SetFreqToPingRatio(benchmark::State &state) {
    QDBusConnection bus = benchParty();
    SubscriberThread subscribers;
    subscribers.resubscribe(g_bus->address(), g_rig, 1);
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), QString::fromLatin1(kRootPath),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    const QDBusMessage setFreq = setFreqCall(14.2);
    // Calls in one batch. Each pass times a batch of pings and then a batch of SetFreq, so five
    // passes make 1000 calls of each kind.
    constexpr int kCalls = 200;
    double pingNs = 0, setFreqNs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kCalls; ++i)
            bus.call(ping);
        pingNs += double(t.nsecsElapsed());
        t.restart();
        for (int i = 0; i < kCalls; ++i)
            bus.call(setFreq);
        setFreqNs += double(t.nsecsElapsed());
    }
    // Mean per call: 100 ms of pings in all over 5 passes is 100 000 us, divided by 200 and by 5,
    // which gives 100 us.
    state.counters["ping_us"] = pingNs / 1e3 / kCalls / double(state.iterations());
    state.counters["setfreq1_us"] = setFreqNs / 1e3 / kCalls / double(state.iterations());
    // Both totals cover the same number of calls, so the counts cancel out.
    state.counters["ratio"] = setFreqNs / pingNs;
}
BENCHMARK(BM_SetFreqToPingRatio)->Iterations(5)->UseRealTime();

// What each of `clients` threads, each a party of its own calling SetFreq back to back, got in
// one window: calls made and its longest wait.
struct ClientTally {
    // Answered calls only; a call that fails ends its client's run and is not counted.
    int calls = 0;
    double worstMs = 0;
};

// Opens one connection per thread, holds all the threads at a gate until the last is connected,
// then lets them call for the length of the window. It returns when every thread has finished.
std::vector<ClientTally> callConcurrently(int clients, std::chrono::milliseconds window,
                                          const QString &prefix) {
    // Sized once before the threads start. Thread c writes only to element c, so no lock is
    // needed, and the joins make the results visible to the caller.
    std::vector<ClientTally> tally(clients);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // The index is captured by value because the loop changes it while the threads run.
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            const QString name = QStringLiteral("%1-%2").arg(prefix).arg(c);
            {
                // The inner block ends this handle's life before the name is disconnected below; a
                // handle still alive would keep the connection open.
                QDBusConnection bus = QDBusConnection::connectToBus(g_bus->address(), name);
                const QDBusMessage call = setFreqCall(1.0 + c);
                // Counted only after connecting, so the connection set-up stays outside the
                // window.
                ++ready;
                while (!go)
                    std::this_thread::yield();
                // The end is checked between calls, so the last call may finish after it.
                const auto end = std::chrono::steady_clock::now() + window;
                while (std::chrono::steady_clock::now() < end) {
                    QElapsedTimer t;
                    t.start();
                    if (bus.call(call).type() != QDBusMessage::ReplyMessage)
                        break;
                    tally[c].worstMs = std::max(tally[c].worstMs, t.nsecsElapsed() / 1e6);
                    ++tally[c].calls;
                }
            }
            // Frees the name, so that the next run with the same prefix opens new connections.
            QDBusConnection::disconnectFromBus(name);
        });
    while (ready < clients)
        std::this_thread::yield();
    go = true;
    for (std::thread &t : threads)
        t.join();
    return tally;
}

// Jain's index of how evenly the calls were shared: 1 when every client got as many, 1/n when
// one got them all.
double fairness(const std::vector<ClientTally> &tally) {
    double sum = 0, squares = 0;
    for (const ClientTally &t : tally) {
        sum += t.calls;
        // Widened before multiplying, since 50 000 calls squared would already overflow an int.
        squares += double(t.calls) * t.calls;
    }
    // With 30 and 10 calls from two clients: 40 squared is 1600, over 2 x (900 + 100) = 2000, so
    // 0.8. When no client got a call the result is 0, which avoids dividing by zero.
    return squares > 0 ? sum * sum / (double(tally.size()) * squares) : 0;
}

void BM_SetFreqConcurrent(benchmark::State &state) {
    SubscriberThread subscribers;
    subscribers.resubscribe(g_bus->address(), g_rig, 1);
    const int clients = int(state.range(0));
    constexpr auto kWindow = std::chrono::milliseconds(1000);
    double calls = 0, worstMs = 0, jain = 0;
    for (auto _ : state) {
        const std::vector<ClientTally> tally = callConcurrently(clients, kWindow, "concurrent");
        for (const ClientTally &t : tally) {
            calls += t.calls;
            worstMs = std::max(worstMs, t.worstMs);
        }
        jain += fairness(tally);
    }
    // Uses the nominal window, 3 passes x 1000 ms = 3 s, so connecting and joining do not lower
    // the rate.
    const double seconds = double(state.iterations()) * kWindow.count() / 1000.0;
    state.counters["clients"] = clients;
    state.counters["calls_per_s"] = calls / seconds;
    // The single longest wait of all passes, while the fairness beside it is the mean over the
    // passes.
    state.counters["worst_wait_ms"] = worstMs;
    state.counters["fairness"] = jain / double(state.iterations());
}
BENCHMARK(BM_SetFreqConcurrent)->Arg(20)->Iterations(3)->UseRealTime();

// An honest client's SetFreq now and then while three others call back to back and ten
// subscribers answer every event: its worst wait.
void BM_HonestSetFreqAmongBusyClients(benchmark::State &state) {
    SubscriberThread subscribers;
    subscribers.resubscribe(g_bus->address(), g_rig, 10);
    QDBusConnection bus = benchParty();
    const QDBusMessage call = setFreqCall(7.05);
    double worstMs = 0;
    for (auto _ : state) {
        std::thread busy([] { callConcurrently(3, std::chrono::milliseconds(1500), "busy"); });
        // Gives the busy clients time to connect and start. The 20 pauses of 40 ms then take at
        // least 800 ms, so the calls fall within the 1500 ms of load as long as the waits stay
        // short.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer t;
            t.start();
            bus.call(call);
            worstMs = std::max(worstMs, t.nsecsElapsed() / 1e6);
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        // Must come before the next pass, which uses the same connection names; a thread destroyed
        // without a join would also end the program.
        busy.join();
    }
    state.counters["honest_worst_ms"] = worstMs;
}
BENCHMARK(BM_HonestSetFreqAmongBusyClients)->Iterations(2)->UseRealTime();

void BM_ResidentMemoryWith1000Connectors(benchmark::State &state) {
    // A separate party, so that closing it at the end leaves "bench" and its rig object alone.
    QDBusConnection bus =
        QDBusConnection::connectToBus(g_bus->address(), QStringLiteral("bench-holder"));
    const qint64 pid = g_bus->brokerPid();
    const double before = residentKiB(pid);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            createConnector(bus);
    const double after = residentKiB(pid);
    state.counters["rss_before_KiB"] = before;
    state.counters["rss_1000_connectors_KiB"] = after;
    // Growth in KiB turned into bytes and shared among the 1000: 2000 KiB more gives 2048 bytes
    // each.
    state.counters["per_connector_B"] = (after - before) * 1024 / 1000;
    QDBusConnection::disconnectFromBus(QStringLiteral("bench-holder"));
}
// One pass only: the connectors stay held, so a second pass would add another 1000 and the
// division above would no longer fit.
BENCHMARK(BM_ResidentMemoryWith1000Connectors)->Iterations(1)->UseRealTime();

// 10 000 connectors held, then 300 introspections of the tree sent without waiting: the broker's
// resident memory at its peak and after, and how long an honest call waited meanwhile.
void BM_IntrospectFlood(benchmark::State &state) {
    const QString holder = QStringLiteral("bench-flood-holder");
    QDBusConnection bus = QDBusConnection::connectToBus(g_bus->address(), holder);
    const qint64 pid = g_bus->brokerPid();
    // Sent without waiting and with the replies ignored, which avoids 10 000 separate round trips.
    for (int i = 0; i < 10000; ++i)
        bus.asyncCall(QDBusMessage::createMethodCall(
            QString::fromLatin1(kServiceName), QString::fromLatin1(kRootPath),
            QString::fromLatin1(kBridgeInterface), QStringLiteral("CreateConnector")));
    createConnector(bus); // answered after all of those
    QDBusConnection honest = benchParty();
    double peakKiB = 0, honestMs = 0;
    for (auto _ : state) {
        // Three paths with 100 calls each make the 300 introspections.
        for (const char *path : {"/QelConnector", "/", "/QelMan"})
            for (int i = 0; i < 100; ++i)
                bus.asyncCall(QDBusMessage::createMethodCall(
                    QString::fromLatin1(kServiceName), QString::fromLatin1(path),
                    QStringLiteral("org.freedesktop.DBus.Introspectable"),
                    QStringLiteral("Introspect")));
        QElapsedTimer t;
        t.start();
        // Goes out on the other connection straight after the flood has been sent, so its wait
        // includes any delay the flood causes.
        honest.call(setFreqCall(3.6));
        honestMs = std::max(honestMs, t.nsecsElapsed() / 1e6);
        // The peak is the larger of two samples, this one and the one after the flood, not a
        // continuous record.
        peakKiB = std::max(peakKiB, residentKiB(pid));
        createConnector(bus); // the flood has been answered
        peakKiB = std::max(peakKiB, residentKiB(pid));
    }
    state.counters["rss_peak_MiB"] = peakKiB / 1024;
    state.counters["honest_wait_ms"] = honestMs;
    QDBusConnection::disconnectFromBus(holder);
}
BENCHMARK(BM_IntrospectFlood)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    // Qt's D-Bus classes need an application object, so it comes before the bus and the
    // connections.
    QCoreApplication app(argc, argv);
    PrivateBus bus;
    QString error;
    if (!bus.start(&error)) {
        std::fprintf(stderr, "qelbridge-bench: %s\n", qPrintable(error));
        return 1;
    }
    // Points to a local of main, which stays valid because all benchmarks finish before main
    // returns.
    g_bus = &bus;
    // The bench party holds a connector and the rig object for the whole run.
    QDBusConnection party = benchParty();
    const QString connector = createConnector(party);
    g_rig = party
                .call(QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), connector,
                                                     QString::fromLatin1(kConnectorInterface),
                                                     QStringLiteral("QelMan")))
                .arguments()
                .value(0)
                .value<QDBusObjectPath>()
                .path();
    // Without a rig path every SetFreq call would have no object to go to, so the run stops before
    // any benchmark starts.
    if (g_rig.isEmpty()) {
        std::fprintf(stderr, "qelbridge-bench: no rig object from the broker\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDBusConnection::disconnectFromBus(QStringLiteral("bench"));
    return 0;
}
