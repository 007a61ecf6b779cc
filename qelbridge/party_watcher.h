#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

namespace qelbridge {

namespace bus {
class Connection;
}

// Tells when a party (a client connection, by its unique bus name) leaves the bus, so that
// whatever it held is released even when it never says so; and which process it belongs to,
// as the bus knows it, since one program may come with many connections.
class PartyWatcher : public QObject {
    Q_OBJECT
public:
    explicit PartyWatcher(bus::Connection &bus, QObject *parent = nullptr);

    void watch(const QString &party); // idempotent
    void forget(const QString &party);
    // "pid:N" for a watched party whose process the bus has named; the party itself otherwise.
    QString processOf(const QString &party) const { return m_process.value(party, party); }

signals:
    void partyGone(const QString &party);

private:
    void onGone(const QString &party);

    bus::Connection &m_bus;
    QSet<QString> m_parties;
    QHash<QString, QString> m_process; // party → "pid:N"
};

} // namespace qelbridge
