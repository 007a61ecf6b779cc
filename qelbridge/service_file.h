#pragma once

#include <QString>

namespace qelbridge {

// The D-Bus service file through which the bus starts the broker on first use.
QString serviceFileText(const QString &executable);

// $XDG_DATA_HOME/dbus-1/services/org.qelbridge.QelBridge.service (~/.local/share by default).
QString userServiceFilePath();

// Self-registration for the current user: install or remove the service file. On failure the
// reason goes to `error`.
bool installUserServiceFile(const QString &executable, QString *error);
bool removeUserServiceFile(QString *error);

} // namespace qelbridge
