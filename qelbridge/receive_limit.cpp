/*
 * Sets libdbus's limit on received, unfreed messages to the largest long, leaving a null
 * connection alone.
 */
#include "qelbridge/receive_limit.h"

#include <dbus/dbus.h>

#include <limits>

namespace qelbridge {

void neverPauseReading(const QDBusConnection &bus) {
    auto *connection = static_cast<DBusConnection *>(bus.internalPointer());
    if (connection)
        dbus_connection_set_max_received_size(connection, std::numeric_limits<long>::max());
}

} // namespace qelbridge
