#include "qelbridge/broker.h"

#include <algorithm>
#include <limits>

#include "qelbridge/bus/connection.h"
#include "qelbridge/bus/object_server.h"
#include "qelbridge/interface/qelbridge_names.h"
#include "qelbridge/ole_setting.h"
#include "qelbridge_adaptor.h"

namespace qelbridge {

Broker::Broker(bus::Connection &bus, bus::ObjectServer &objects, Timing timing, QObject *parent)
    : QObject(parent), m_bus(bus), m_objects(objects), m_timing(timing),
      m_relay(bus, timing.receiverReplyBoundMs),
      m_order(m_relay, [&objects](const bus::Message &call) { objects.serve(call); }),
      m_parties(bus) {
    new QelBridgeAdaptor(this); // owned by this object
    m_objects.setGate([this](const bus::Message &call) { return m_order.defer(call); });
    m_relay.setProcessOf([this](const QString &party) { return m_parties.processOf(party); });
    connect(&m_order, &CallOrder::drained, this, &Broker::updateLifetime);
    connect(&m_parties, &PartyWatcher::partyGone, this, &Broker::onPartyGone);
    connect(&m_relay, &EventRelay::drained, this, &Broker::updateLifetime);
    m_exitTimer.setSingleShot(true);
    connect(&m_exitTimer, &QTimer::timeout, this, [this] {
        if (idle())
            leave();
    });
    updateLifetime();
}

Broker::~Broker() {
    m_objects.setGate({}); // the call order goes with this object
}

bool Broker::exportRoot() {
    QString connectors = QString::fromLatin1(kConnectorPathPrefix);
    connectors.chop(1);
    m_objects.addNode(connectors);
    return m_objects.registerObject(QString::fromLatin1(kRootPath), this);
}

QDBusObjectPath Broker::CreateConnector() {
    if (m_leaving) {
        // The name is given up before this answer goes out, so asking again starts a new broker.
        sendErrorReply(kErrorLeaving, QStringLiteral("The broker is ending; ask again"));
        return {};
    }
    if (ConnectorCount == std::numeric_limits<qint16>::max()) {
        sendErrorReply(kErrorOverflow,
                       QStringLiteral("Overflow: %1 connectors are alive").arg(ConnectorCount));
        return {};
    }
    auto *connector = new QelConnector(m_nextConnectorId++, *this, this);
    // A connector is its creator's own: the tree lists none of them, which keeps introspecting
    // it cheap with thousands alive.
    if (!m_objects.registerObject(connector->path(), connector,
                                  bus::ObjectServer::Listing::Unlisted)) {
        delete connector;
        sendErrorReply(bus::kErrorFailed, QStringLiteral("Cannot export a new connector"));
        return {};
    }
    if (!SharedRig)
        SharedRig = createRig();
    ++ConnectorCount;
    m_connectors.emplace(connector->id(), connector);

    const QString party = caller();
    m_holds.holdConnector(party, connector->id());
    m_parties.watch(party);
    m_used = true;
    updateLifetime();
    return QDBusObjectPath(connector->path());
}

QelMan *Broker::createRig() {
    auto *rig = new QelMan(m_nextRigId++, m_relay, *this, this);
    m_objects.registerObject(rig->path(), rig);
    m_rigs.emplace(rig->id(), rig);
    return rig;
}

QDBusObjectPath Broker::handOutRig(QelConnector &connector, const QString &party) {
    if (!m_connectors.contains(connector.id()))
        return {};
    // While a connector is alive, SharedRig is set.
    m_holds.holdRig(party, SharedRig->id());
    m_parties.watch(party);
    updateLifetime();
    return QDBusObjectPath(SharedRig->path());
}

bool Broker::releaseConnector(QelConnector &connector, const QString &party) {
    if (!m_holds.releaseConnector(party, connector.id()))
        return false;
    dropConnector(connector.id());
    m_oleSetting.request();
    forgetPartyIfIdle(party);
    updateLifetime();
    return true;
}

bool Broker::releaseRigHold(QelMan &rig, const QString &party) {
    if (!m_holds.releaseRig(party, rig.id()))
        return false;
    dropRigIfUnused(rig.id());
    forgetPartyIfIdle(party);
    updateLifetime();
    return true;
}

void Broker::watchParty(const QString &party) {
    m_parties.watch(party);
}

void Broker::dropConnector(quint64 id) {
    const auto it = m_connectors.find(id);
    if (it == m_connectors.end())
        return;
    m_objects.unregisterObject(it->second->path());
    it->second->deleteLater();
    m_connectors.erase(it);

    --ConnectorCount;
    if (ConnectorCount == 0 && SharedRig) {
        // Parties still holding the rig keep it; the next connector starts a fresh one.
        const quint64 former = SharedRig->id();
        SharedRig = nullptr;
        dropRigIfUnused(former);
    }
}

void Broker::dropRigIfUnused(quint64 id) {
    const auto it = m_rigs.find(id);
    if (it == m_rigs.end() || it->second == SharedRig || m_holds.rigHolds(id) > 0)
        return;
    m_objects.unregisterObject(it->second->path());
    it->second->deleteLater();
    m_rigs.erase(it);
}

void Broker::onPartyGone(const QString &party) {
    m_relay.forgetService(party);
    for (const auto &[id, rig] : m_rigs)
        rig->partyGone(party);
    HoldBook::Dropped dropped = m_holds.dropParty(party);
    // Newest first: the bus library removes exported objects cheaply from the end.
    std::sort(dropped.connectors.rbegin(), dropped.connectors.rend());
    for (quint64 id : dropped.connectors)
        dropConnector(id);
    // Every one of these releases leaves the same "1"; once for the lot is the same result.
    if (!dropped.connectors.empty())
        m_oleSetting.request();
    for (quint64 id : dropped.rigs)
        dropRigIfUnused(id);
    updateLifetime();
}

void Broker::forgetPartyIfIdle(const QString &party) {
    if (m_holds.holdsAnything(party))
        return;
    for (const auto &[id, rig] : m_rigs)
        if (rig->involves(party))
            return;
    m_parties.forget(party);
}

bool Broker::idle() const {
    return m_holds.empty() && !m_relay.busy() && m_order.empty();
}

void Broker::updateLifetime() {
    if (m_leaving)
        return;
    if (!idle()) {
        m_exitTimer.stop();
        return;
    }
    if (!m_exitTimer.isActive())
        m_exitTimer.start(m_used ? m_timing.releasedExitMs : m_timing.unusedExitMs);
}

// The name goes first, and the broker keeps answering until the bus has confirmed it: a call the
// bus routed here before that is already on this connection and is answered (with kErrorLeaving
// for a new connector); every later call starts a new broker.
void Broker::leave() {
    m_leaving = true;
    m_bus.releaseName(QString::fromLatin1(kServiceName), this, [this] {
        // Calls that came in before the bus's answer are queued ahead of this one; let them
        // be served first.
        QTimer::singleShot(0, this, &Broker::finished);
    });
}

} // namespace qelbridge
