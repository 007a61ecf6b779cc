/*
 * Writes a bus configuration into a temporary folder, runs dbus-daemon on it and makes the address
 * the daemon prints the session bus address of this process. start() takes these steps in order
 * and returns at the first one that fails, with the reason in error. The destructor ends the
 * daemon first, since the folder that holds its socket and configuration is removed with the
 * members.
 */
#include "private_session_bus.h"

#include <QDeadlineTimer>
#include <QFile>

namespace {
// A session bus that lets every client own any name and call anyone; no service activation.
const char BusConfig[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@DIR@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
} // namespace

PrivateSessionBus::PrivateSessionBus() = default;

PrivateSessionBus::~PrivateSessionBus() {
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        // A daemon that ignores terminate() for five seconds is killed; the wait after that keeps
        // QProcess from being destroyed while its child still runs.
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

bool PrivateSessionBus::start(QString *error) {
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + m_dir.errorString();
        return false;
    }
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        *error = config.errorString();
        return false;
    }
    // The socket goes into the same folder: a folder /tmp/abc gives unix:dir=/tmp/abc.
    config.write(QByteArray(BusConfig).replace("@DIR@", QFile::encodeName(m_dir.path())));
    // Closing flushes the text to disk before the daemon reads it.
    config.close();

    // Only stderr is passed through; stdout stays readable here because the address arrives on it.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config.fileName(),
                    QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000)) {
        *error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return false;
    }
    // Being started does not mean the address is out yet, so this waits in slices of 100 ms for a
    // whole line, ten seconds at most.
    QDeadlineTimer deadline(10000);
    while (!m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        *error = QStringLiteral("dbus-daemon printed no address");
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    return true;
}
