#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QTimer>

#include <map>

#include "qelbridge/bus/call_context.h"
#include "qelbridge/call_order.h"
#include "qelbridge/event_relay.h"
#include "qelbridge/hold_book.h"
#include "qelbridge/ole_setting.h"
#include "qelbridge/party_watcher.h"
#include "qelbridge/qelconnector.h"
#include "qelbridge/qelman.h"

namespace qelbridge {

namespace bus {
class Connection;
class ObjectServer;
} // namespace bus

// The broker object at "/": creates connectors, keeps the one shared rig object they hand out,
// keeps account of what every party holds, and says when nothing is held any more.
class Broker : public QObject,
               protected bus::CallContext,
               private ConnectorOwner,
               private RigOwner {
    Q_OBJECT
public:
    struct Timing {
        int receiverReplyBoundMs = 3000; // an event receiver gets this long to answer
        int unusedExitMs = 5000;         // a broker started but never used leaves after this
        int releasedExitMs = 250;        // and this long after the last hold was released
    };

    Broker(bus::Connection &bus, bus::ObjectServer &objects, Timing timing,
           QObject *parent = nullptr);
    ~Broker() override;

    bool exportRoot();

    // Called through the adaptor.
    QDBusObjectPath CreateConnector();

signals:
    // Nothing is held, no event is on its way and the bus name is given up: the process may end.
    void finished();

private:
    QDBusObjectPath handOutRig(QelConnector &connector, const QString &party) override;
    bool releaseConnector(QelConnector &connector, const QString &party) override;
    bool releaseRigHold(QelMan &rig, const QString &party) override;
    void watchParty(const QString &party) override;

    QelMan *createRig();
    void dropConnector(quint64 id);
    void dropRigIfUnused(quint64 id);
    void onPartyGone(const QString &party);
    void forgetPartyIfIdle(const QString &party);
    bool idle() const;
    void updateLifetime();
    void leave();

    bus::Connection &m_bus;
    bus::ObjectServer &m_objects;
    const Timing m_timing;
    EventRelay m_relay;
    CallOrder m_order;
    PartyWatcher m_parties;
    HoldBook m_holds;
    OleSettingWriter m_oleSetting;
    // Objects are children of the broker and go with deleteLater: a release may come from a
    // call that is still running on the object.
    std::map<quint64, QelConnector *> m_connectors;
    std::map<quint64, QelMan *> m_rigs;
    quint64 m_nextConnectorId = 1;
    quint64 m_nextRigId = 1;

    QelMan *SharedRig = nullptr;
    qint16 ConnectorCount = 0;

    QTimer m_exitTimer;
    bool m_used = false;
    bool m_leaving = false; // giving up the bus name; new connectors are refused
};

} // namespace qelbridge
