#include "qelbridge/party_watcher.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace qelbridge {

PartyWatcher::PartyWatcher(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(bus) {
    m_watcher.setConnection(bus);
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &PartyWatcher::onGone);
}

void PartyWatcher::watch(const QString &party) {
    if (party.isEmpty() || m_parties.contains(party))
        return;
    m_parties.insert(party);
    m_watcher.addWatchedService(party);
    // The party may have left before the watch was in place; the bus answers in order, so a
    // name that still has an owner now will be reported when it goes.
    QDBusMessage check = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    check << party;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(check), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, party](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                QDBusPendingReply<bool> hasOwner = *w;
                if (!hasOwner.isError() && !hasOwner.value())
                    onGone(party);
            });
}

void PartyWatcher::forget(const QString &party) {
    if (m_parties.remove(party))
        m_watcher.removeWatchedService(party);
}

void PartyWatcher::onGone(const QString &party) {
    if (!m_parties.contains(party))
        return;
    forget(party);
    emit partyGone(party);
}

} // namespace qelbridge
