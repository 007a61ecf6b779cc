// Round trips to the broker on a private bus: a bare D-Bus ping, SetFreq with 0, 1 and 10
// subscribed parties, and the broker's resident memory while 1000 connectors are held.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>

#include <cstdio>
#include <memory>

#include "qelbridge/interface/qelbridge_names.h"
#include "subscriber_thread.h"
#include "support/private_bus.h"

using namespace qelbridge;

namespace {

PrivateBus *g_bus = nullptr;
QString g_rig;

QDBusConnection benchParty() {
    return QDBusConnection::connectToBus(g_bus->address(), QStringLiteral("bench"));
}

QString createConnector(QDBusConnection bus) {
    const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), QString::fromLatin1(kRootPath),
        QString::fromLatin1(kBridgeInterface), QStringLiteral("CreateConnector")));
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

double residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

void BM_PeerPing(benchmark::State &state) {
    QDBusConnection bus = benchParty();
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), QString::fromLatin1(kRootPath),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    for (auto _ : state)
        if (bus.call(ping).type() != QDBusMessage::ReplyMessage)
            state.SkipWithError("ping failed");
}
BENCHMARK(BM_PeerPing)->UseRealTime();

void BM_SetFreq(benchmark::State &state) {
    QDBusConnection bus = benchParty();
    SubscriberThread subscribers;
    subscribers.resubscribe(g_bus->address(), g_rig, int(state.range(0)));
    QDBusMessage setFreq = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), g_rig,
                                                          QString::fromLatin1(kRigInterface),
                                                          QStringLiteral("SetFreq"));
    setFreq << 14.2;
    for (auto _ : state)
        if (bus.call(setFreq).type() != QDBusMessage::ReplyMessage)
            state.SkipWithError("SetFreq failed");
    state.counters["subscribers"] = double(state.range(0));
}
BENCHMARK(BM_SetFreq)->Arg(0)->Arg(1)->Arg(10)->UseRealTime();

void BM_ResidentMemoryWith1000Connectors(benchmark::State &state) {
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
    state.counters["per_connector_B"] = (after - before) * 1024 / 1000;
    QDBusConnection::disconnectFromBus(QStringLiteral("bench-holder"));
}
BENCHMARK(BM_ResidentMemoryWith1000Connectors)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    PrivateBus bus;
    QString error;
    if (!bus.start(&error)) {
        std::fprintf(stderr, "qelbridge-bench: %s\n", qPrintable(error));
        return 1;
    }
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
