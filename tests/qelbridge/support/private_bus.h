#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private session bus for one test: its own dbus-daemon whose only service is the broker of
// this build tree, started by real activation. The broker inherits the daemon's environment,
// so its per-user settings and data land in temporary folders, never in the real home.
// `configFile` is the daemon's configuration; its service folder says which broker starts.
class PrivateBus {
public:
    explicit PrivateBus(QString configFile = QStringLiteral(QELBRIDGE_TEST_BUS_CONFIG));
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // Environment the daemon (and so the broker) gets; change it before start().
    QProcessEnvironment &environment() { return m_environment; }
    bool start(QString *error);

    QString address() const { return m_address; }
    QString configHome() const { return m_home.path() + QStringLiteral("/config"); }
    QString dataHome() const { return m_home.path() + QStringLiteral("/data"); }
    QString oleSettingsFile() const;

    // A new connection to the bus: one party, with a unique name of its own.
    QDBusConnection openParty();
    // Closes a party's connection, as a client that dies does. `party` is left disconnected:
    // a connection stays open while any QDBusConnection still refers to it.
    void closeParty(QDBusConnection &party);

    // Ends the bus daemon, as a session that closes does.
    void stopDaemon();

    // Process id of the running broker, 0 when none is running.
    qint64 brokerPid();

private:
    QString m_configFile;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
    QProcess m_daemon;
    QString m_address;
    QStringList m_parties;
    qint64 m_lastBrokerPid = 0;
};

bool processAlive(qint64 pid);
