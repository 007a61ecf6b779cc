// A party in a process of its own, for tests that kill a client:
//   qelbridge_test_party <bus address> hold   holds a connector and the rig object
//   qelbridge_test_party <bus address> hang   also subscribes a receiver that never returns
// It prints "ready <rig path>" once set up and "handling <event>" when an event comes in.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QThread>

#include <cstdio>

#include "qelbridge/interface/qelbridge_client.h"
#include "qelbridge/interface/qelman_receiver.h"

using namespace qelbridge;

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("party"));
    QString error;
    auto connector = QelConnectorHandle::create(bus, &error);
    auto rig = connector ? connector->qelMan(&error) : nullptr;
    if (!rig) {
        std::fprintf(stderr, "test party: %s\n", qPrintable(error));
        return 1;
    }
    QelManReceiver receiver;
    if (qstrcmp(argv[2], "hang") == 0) {
        QObject::connect(&receiver, &QelManReceiver::eventRaised, [](const QString &event) {
            std::printf("handling %s\n", qPrintable(event));
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        });
        receiver.exportOn(bus, QStringLiteral("/receiver"));
        QDBusPendingReply<uint> cookie =
            (*rig)->Advise(QDBusObjectPath(QStringLiteral("/receiver")));
        cookie.waitForFinished();
        if (cookie.isError())
            return 1;
    }
    std::printf("ready %s\n", qPrintable(rig->path()));
    std::fflush(stdout);
    return app.exec();
}
