/*
 * Creates, arms and starts a server for Commander and then one for HRD, collecting the running
 * ones together with the lines to print. One failing to start does not keep the other from being
 * tried.
 */
#include "tools/stationsim/dde_station_servers.h"

namespace tarvo::stationsim {

StationDdeServers startStationDdeServers(const QDBusConnection &bus, StationModel &station,
                                         const QString &failOnce) {
    StationDdeServers servers;
    if (!bus.isConnected()) {
        servers.announcements << QStringLiteral("dde: no D-Bus session bus, so Commander and "
                                                "HRD are not served");
        return servers;
    }
    using Program = StationDdeServer::Program;
    for (const auto &[program, label] : {std::pair{Program::Commander, QStringLiteral("commander")},
                                         std::pair{Program::Hrd, QStringLiteral("hrd")}}) {
        auto server = std::make_shared<StationDdeServer>(program, bus, station);
        // Set before start() so that even the first command can fail. Each server holds its own
        // copy, so the prefix can fail once on each.
        server->failOnce(failOnce);
        QString error;
        if (!server->start(&error)) {
            servers.problems << QStringLiteral("%1 not served: %2").arg(label, error);
            continue;
        }
        servers.announcements
            << QStringLiteral("%1: %2 %3").arg(label, server->serviceName(), server->objectPath());
        servers.running << server;
    }
    return servers;
}

} // namespace tarvo::stationsim
