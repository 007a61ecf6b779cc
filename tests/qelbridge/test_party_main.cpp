// A party in a process of its own, for tests that kill a client or need one whose receivers
// share a process other than the test's:
//   qelbridge_test_party <bus address> <mode> [connections=N] [receivers=N] [ms=N]
// Modes:
//   hold      holds a connector and the rig object
//   hang      also subscribes a receiver whose handler never returns (the process stalls)
//   stall     subscribes a receiver whose first handler blocks the process for ms, then every
//             handler reads NewFreq and NewPTT
//   answers, never, error, late, faillate
//             subscribes receivers that answer at once, never, with an error, or late (after
//             ms), or fail late
// With connections=N the process has N connections, each with `receivers` receivers (1). It
// prints "ready <rig path>" once set up and "handling <event>" when an event comes in (stall
// adds "NewFreq=<f> NewPTT=<n>").

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QThread>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "qelbridge/interface/qelbridge_client.h"
#include "qelbridge/interface/qelbridge_names.h"
#include "qelbridge/interface/qelman_receiver.h"
#include "support/misbehaving_receiver.h"

using namespace qelbridge;

namespace {

void say(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

bool subscribe(QDBusConnection bus, const QString &rig, const QString &path) {
    QDBusMessage advise = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), rig, QString::fromLatin1(kRigInterface), "Advise");
    advise << QVariant::fromValue(QDBusObjectPath(path));
    return bus.call(advise, QDBus::Block, kCallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

QVariant readRig(QDBusConnection bus, const QString &rig, const char *name) {
    QDBusMessage get = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), rig,
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << QString::fromLatin1(kRigInterface) << QString::fromLatin1(name);
    return bus.call(get, QDBus::Block, kCallTimeoutMs)
        .arguments()
        .value(0)
        .value<QDBusVariant>()
        .variant();
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString address = QString::fromLocal8Bit(argv[1]);
    const QByteArray mode = argv[2];
    std::map<QByteArray, int> options = {{"connections", 1}, {"receivers", 1}, {"ms", 2000}};
    for (int i = 3; i < argc; ++i) {
        const QList<QByteArray> option = QByteArray(argv[i]).split('=');
        if (option.size() != 2 || !options.contains(option[0]))
            return 2;
        options[option[0]] = option[1].toInt();
    }

    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("party"));
    QString error;
    auto connector = QelConnectorHandle::create(bus, &error);
    auto rig = connector ? connector->qelMan(&error) : nullptr;
    if (!rig) {
        std::fprintf(stderr, "test party: %s\n", qPrintable(error));
        return 1;
    }
    const QString rigPath = rig->path();

    QelManReceiver hanging;
    if (mode == "hang") {
        QObject::connect(&hanging, &QelManReceiver::eventRaised, [](const QString &event) {
            say("handling " + event);
            for (;;)
                QThread::sleep(1);
        });
        if (!hanging.exportOn(bus, QStringLiteral("/receiver")) ||
            !subscribe(bus, rigPath, QStringLiteral("/receiver")))
            return 1;
    }

    QelManReceiver stalling;
    bool stalled = false;
    if (mode == "stall") {
        QObject::connect(&stalling, &QelManReceiver::eventRaised, [&](const QString &event) {
            if (!std::exchange(stalled, true))
                QThread::msleep(options["ms"]);
            say(QStringLiteral("handling %1 NewFreq=%2 NewPTT=%3")
                    .arg(event, readRig(bus, rigPath, "NewFreq").toString(),
                         readRig(bus, rigPath, "NewPTT").toString()));
        });
        if (!stalling.exportOn(bus, QStringLiteral("/receiver")) ||
            !subscribe(bus, rigPath, QStringLiteral("/receiver")))
            return 1;
    }

    const std::map<QByteArray, MisbehavingReceiver::Behaviour> behaviours = {
        {"answers", MisbehavingReceiver::Behaviour::Answers},
        {"never", MisbehavingReceiver::Behaviour::NeverAnswers},
        {"error", MisbehavingReceiver::Behaviour::AnswersWithError},
        {"late", MisbehavingReceiver::Behaviour::AnswersLate},
        {"faillate", MisbehavingReceiver::Behaviour::FailsLate}};
    std::vector<std::unique_ptr<MisbehavingReceiver>> receivers;
    if (const auto behaviour = behaviours.find(mode); behaviour != behaviours.end()) {
        for (int c = 0; c < options["connections"]; ++c) {
            QDBusConnection connection =
                c == 0 ? bus
                       : QDBusConnection::connectToBus(address, QStringLiteral("party-%1").arg(c));
            auto receiver = std::make_unique<MisbehavingReceiver>(behaviour->second, options["ms"]);
            receiver->onCall = [](const QString &event) { say("handling " + event); };
            const QString path = QStringLiteral("/receiver");
            if (!connection.registerObject(path, receiver.get(), QDBusConnection::ExportAllSlots))
                return 1;
            for (int r = 0; r < options["receivers"]; ++r)
                if (!subscribe(connection, rigPath, path))
                    return 1;
            receivers.push_back(std::move(receiver));
        }
    }
    say("ready " + rigPath);
    return app.exec();
}
