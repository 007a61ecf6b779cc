// qelbridge: the rig broker. Started by the session bus when the first party asks for a
// connector; ends when no party holds anything any more. --regserver / --unregserver install or
// remove the per-user service file that lets the bus start it.

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#include "qelbridge/broker.h"
#include "qelbridge/bus/connection.h"
#include "qelbridge/bus/object_server.h"
#include "qelbridge/interface/qelbridge_names.h"
#include "qelbridge/service_file.h"

namespace {

int selfRegistration(bool install) {
    QString error;
    const bool ok =
        install ? qelbridge::installUserServiceFile(QCoreApplication::applicationFilePath(), &error)
                : qelbridge::removeUserServiceFile(&error);
    if (!ok)
        std::fprintf(stderr, "qelbridge: %s\n", qPrintable(error));
    return ok ? 0 : 1;
}

// How long the bus gets to hand over the broker's name at start-up.
constexpr int kRequestNameTimeoutMs = 10000;

int serve(QCoreApplication &app) {
    QString error;
    const std::unique_ptr<qelbridge::bus::Connection> bus =
        qelbridge::bus::Connection::openSessionBus(&error);
    if (!bus) {
        std::fprintf(stderr, "qelbridge: no session bus: %s\n", qPrintable(error));
        return 1;
    }
    qelbridge::bus::ObjectServer objects(*bus);
    qelbridge::Broker broker(*bus, objects, qelbridge::Broker::Timing{});
    if (!broker.exportRoot()) {
        std::fprintf(stderr, "qelbridge: cannot export the broker object\n");
        return 1;
    }
    if (!bus->requestName(QString::fromLatin1(qelbridge::kServiceName), kRequestNameTimeoutMs,
                          &error)) {
        std::fprintf(stderr, "qelbridge: %s\n", qPrintable(error));
        return 1;
    }
    // The broker has given its name back by then, so a party arriving now starts a fresh one.
    QObject::connect(&broker, &qelbridge::Broker::finished, &app, &QCoreApplication::quit);
    // Nothing to serve once the bus is gone.
    QObject::connect(bus.get(), &qelbridge::bus::Connection::disconnected, &app,
                     &QCoreApplication::quit);
    return app.exec();
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qelbridge"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Qel-Manager - linking component"));
    parser.addHelpOption();
    const QCommandLineOption regServer(QStringLiteral("regserver"),
                                       QStringLiteral("Install the service file for this user."));
    const QCommandLineOption unregServer(QStringLiteral("unregserver"),
                                         QStringLiteral("Remove the service file for this user."));
    parser.addOption(regServer);
    parser.addOption(unregServer);
    parser.process(app);

    if (parser.isSet(regServer))
        return selfRegistration(true);
    if (parser.isSet(unregServer))
        return selfRegistration(false);
    return serve(app);
}
