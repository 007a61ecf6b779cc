#include "qelbridge/party_watcher.h"

#include "qelbridge/bus/connection.h"

namespace qelbridge {

namespace {

// How long the bus daemon gets to answer NameHasOwner and GetConnectionUnixProcessID.
constexpr int kNameHasOwnerTimeoutMs = 5000;

// Only the bus's own word that this name lost its owner. A unique name is made of letters,
// digits, '.', ':', '_' and '-', so it stands in the rule as it is.
QString goneRule(const QString &party) {
    return QStringLiteral("type='signal',sender='org.freedesktop.DBus',"
                          "path='/org/freedesktop/DBus',interface='org.freedesktop.DBus',"
                          "member='NameOwnerChanged',arg0='%1'")
        .arg(party);
}

bool plainName(const QString &party) {
    for (QChar c : party)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u':' || c == u'_' || c == u'-'))
            return false;
    return true;
}

} // namespace

PartyWatcher::PartyWatcher(bus::Connection &bus, QObject *parent) : QObject(parent), m_bus(bus) {
    connect(&m_bus, &bus::Connection::nameOwnerChanged, this,
            [this](const QString &name, const QString &, const QString &newOwner) {
                if (newOwner.isEmpty())
                    onGone(name);
            });
}

void PartyWatcher::watch(const QString &party) {
    if (party.isEmpty() || !plainName(party) || m_parties.contains(party))
        return;
    m_parties.insert(party);
    m_bus.addMatch(goneRule(party));
    // The party may have left before the rule was in place; the bus answers in order, so a
    // name that still has an owner now will be reported when it goes.
    bus::Message check = bus::Connection::busDaemonCall("NameHasOwner");
    check.append(party);
    m_bus.callAsync(check, kNameHasOwnerTimeoutMs, this, [this, party](const bus::Message &reply) {
        QVariantList values;
        if (!reply.isError() && reply.read(&values) && values.size() == 1 && !values.at(0).toBool())
            onGone(party);
    });
    bus::Message pid = bus::Connection::busDaemonCall("GetConnectionUnixProcessID");
    pid.append(party);
    m_bus.callAsync(pid, kNameHasOwnerTimeoutMs, this, [this, party](const bus::Message &reply) {
        QVariantList values;
        if (m_parties.contains(party) && !reply.isError() && reply.read(&values) &&
            values.size() == 1)
            m_process.insert(party, QStringLiteral("pid:%1").arg(values.at(0).toUInt()));
    });
}

void PartyWatcher::forget(const QString &party) {
    m_process.remove(party);
    if (m_parties.remove(party))
        m_bus.removeMatch(goneRule(party));
}

void PartyWatcher::onGone(const QString &party) {
    if (!m_parties.contains(party))
        return;
    forget(party);
    emit partyGone(party);
}

} // namespace qelbridge
