#pragma once

#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include "qelbridge/bus/call_context.h"

namespace qelbridge {

class QelConnector;

// What a connector needs from the broker that owns it.
class ConnectorOwner {
public:
    virtual ~ConnectorOwner() = default;
    // An empty path when the connector was released meanwhile.
    virtual QDBusObjectPath handOutRig(QelConnector &connector, const QString &party) = 0;
    virtual bool releaseConnector(QelConnector &connector, const QString &party) = 0;
};

// The object a party creates to reach the broker. It holds nothing of its own: QelMan hands out
// the broker's shared rig object.
class QelConnector : public QObject, protected bus::CallContext {
    Q_OBJECT
public:
    QelConnector(quint64 id, ConnectorOwner &owner, QObject *parent = nullptr);

    quint64 id() const { return m_id; }
    QString path() const;

    // Called through the adaptor.
    QDBusObjectPath QelMan();
    void Release();

private:
    const quint64 m_id;
    ConnectorOwner &m_owner;
};

} // namespace qelbridge
