/*
 * Runs a separate dbus-daemon for a test, opens connections to it and takes everything down
 * afterwards. start has to succeed before openParty, since it reads the address that connections
 * use. The destructor depends on order: it asks for the broker's process id while the bus still
 * runs, then disconnects, stops the daemon and waits for the broker to go.
 */
#include "private_bus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <atomic>
#include <csignal>

#include "qelbridge/interface/qelbridge_names.h"

bool processAlive(qint64 pid) {
    if (pid <= 0)
        return false;
    // A process that ended but was not reaped yet (its parent, the bus, may be gone) is a zombie.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter stands two places after the bracket that closes the process name. The name
    // may itself contain brackets, so the last one counts: in "42 (a) b) S 1" the state is S.
    const qsizetype afterName = line.lastIndexOf(')');
    return afterName > 0 && afterName + 2 < line.size() && line.at(afterName + 2) != 'Z' &&
           line.at(afterName + 2) != 'X';
}

PrivateBus::PrivateBus(QString configFile)
    : m_configFile(std::move(configFile)), m_environment(QProcessEnvironment::systemEnvironment()) {
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    // Keeps the address of the surrounding session bus out of the environment handed to the
    // daemon.
    m_environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
}

PrivateBus::~PrivateBus() {
    // This must come before stopDaemon, because the process id can only be asked for over a live
    // bus. It also refreshes m_lastBrokerPid for the loop below.
    const qint64 pid = m_address.isEmpty() ? 0 : brokerPid();
    for (const QString &name : std::as_const(m_parties))
        QDBusConnection::disconnectFromBus(name);
    stopDaemon();
    // The broker leaves with its bus; one that does not is stopped so no test leaks it.
    for (qint64 leftover : {pid, m_lastBrokerPid}) {
        // Both ids are often the same, and then the second pass ends at once, as it does for 0.
        QDeadlineTimer deadline(5000);
        while (processAlive(leftover) && !deadline.hasExpired())
            QThread::msleep(20);
        if (processAlive(leftover))
            ::kill(static_cast<pid_t>(leftover), SIGKILL);
    }
}

bool PrivateBus::start(QString *error) {
    m_daemon.setProcessEnvironment(m_environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --nofork keeps the daemon as the direct child, so stopDaemon can reach it. The address goes
    // to standard output, where it is read as the first line.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + m_configFile, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10000)) {
        *error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return false;
    }
    QDeadlineTimer deadline(10000);
    while (!m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        *error = QStringLiteral("dbus-daemon printed no address");
        return false;
    }
    return true;
}

QString PrivateBus::oleSettingsFile() const {
    return configHome() + QStringLiteral("/%1/%2.conf")
                              .arg(QString::fromLatin1(qelbridge::kRigProgramOrganization),
                                   QString::fromLatin1(qelbridge::kRigProgramApplication));
}

QDBusConnection PrivateBus::openParty() {
    static std::atomic<int> counter{0};
    // Qt hands back the existing connection when a name is reused, so each party needs its own
    // name, even across several buses in one process.
    const QString name = QStringLiteral("qelbridge-test-party-%1").arg(++counter);
    m_parties << name;
    return QDBusConnection::connectToBus(m_address, name);
}

void PrivateBus::closeParty(QDBusConnection &party) {
    const QString name = party.name();
    // Dropping the caller's handle matters because a connection closes only when its last
    // reference is gone. The name is read first, as it is lost here.
    party = QDBusConnection(QString());
    m_parties.removeAll(name);
    QDBusConnection::disconnectFromBus(name);
}

void PrivateBus::stopDaemon() {
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // After a refused terminate the daemon is killed, and the last wait collects it.
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

qint64 PrivateBus::brokerPid() {
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("pid-probe"));
    qint64 pid = 0;
    if (bus.isConnected()) {
        const QDBusReply<uint> reply =
            bus.interface()->servicePid(QString::fromLatin1(qelbridge::kServiceName));
        pid = reply.isValid() ? reply.value() : 0;
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("pid-probe"));
    // A broker that has left the bus yields 0, but the last known id is kept so the destructor can
    // still wait for that process.
    if (pid)
        m_lastBrokerPid = pid;
    return pid;
}
