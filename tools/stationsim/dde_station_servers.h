#pragma once

#include "tools/stationsim/dde_station_server.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace tarvo::stationsim {

// The Commander and HRD servers of the simulator on the session bus. Either may be missing:
// without a session bus neither runs, and a name another server holds is left to it.
struct StationDdeServers {
    QList<std::shared_ptr<StationDdeServer>> running;
    // One line per server that could not start on a bus that is there.
    QStringList problems;
    // "commander: <bus name> <path>", "hrd: ...", or why there are none: running without a
    // session bus (a console, a test) is a normal way to use the serial devices alone.
    QStringList announcements;
};

StationDdeServers startStationDdeServers(const QDBusConnection &bus, StationModel &station,
                                         const QString &failOnce = {});

} // namespace tarvo::stationsim
