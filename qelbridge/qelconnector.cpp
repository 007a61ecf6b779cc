#include "qelbridge/qelconnector.h"

#include "qelbridge/interface/qelbridge_names.h"
#include "qelbridge/object_path.h"
#include "qelconnector_adaptor.h"

namespace qelbridge {

QelConnector::QelConnector(quint64 id, ConnectorOwner &owner, QObject *parent)
    : QObject(parent), m_id(id), m_owner(owner) {
    new QelConnectorAdaptor(this); // owned by this object
}

QString QelConnector::path() const {
    return objectPath(kConnectorPathPrefix, m_id);
}

QDBusObjectPath QelConnector::QelMan() {
    // A call queued before this connector's release may still arrive here.
    const QDBusObjectPath rig = m_owner.handOutRig(*this, caller());
    if (rig.path().isEmpty())
        sendErrorReply(bus::kErrorUnknownObject, QStringLiteral("%1 was released").arg(path()));
    return rig;
}

void QelConnector::Release() {
    const QString party = caller();
    // May destroy this object (later): nothing of it is used after the call.
    if (!m_owner.releaseConnector(*this, party))
        sendErrorReply(kErrorNotHeld, QStringLiteral("You do not hold %1").arg(path()));
}

} // namespace qelbridge
