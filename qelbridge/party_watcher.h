#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QSet>
#include <QString>

namespace qelbridge {

// Tells when a party (a client connection, by its unique bus name) leaves the bus, so that
// whatever it held is released even when it never says so.
class PartyWatcher : public QObject {
    Q_OBJECT
public:
    explicit PartyWatcher(QDBusConnection bus, QObject *parent = nullptr);

    void watch(const QString &party); // idempotent
    void forget(const QString &party);

signals:
    void partyGone(const QString &party);

private:
    void onGone(const QString &party);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    QSet<QString> m_parties;
};

} // namespace qelbridge
