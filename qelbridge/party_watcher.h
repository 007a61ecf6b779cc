#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace qelbridge {

namespace bus {
class Connection;
}

// Tells when a party (a client connection, by its unique bus name) leaves the bus, so that
// whatever it held is released even when it never says so.
class PartyWatcher : public QObject {
    Q_OBJECT
public:
    explicit PartyWatcher(bus::Connection &bus, QObject *parent = nullptr);

    void watch(const QString &party); // idempotent
    void forget(const QString &party);

signals:
    void partyGone(const QString &party);

private:
    void onGone(const QString &party);

    bus::Connection &m_bus;
    QSet<QString> m_parties;
};

} // namespace qelbridge
