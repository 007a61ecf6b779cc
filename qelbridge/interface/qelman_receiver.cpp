/*
 * Attaches the generated adaptor to the receiver as a child object, which is where ExportAdaptors
 * finds the interface to put on the bus.
 */
#include "qelbridge/interface/qelman_receiver.h"

#include "qelman_events_adaptor.h"

namespace qelbridge {

QelManReceiver::QelManReceiver(QObject *parent) : QObject(parent) {
    new QelManEventsAdaptor(this); // owned by this object
}

bool QelManReceiver::exportOn(QDBusConnection bus, const QString &path) {
    return bus.registerObject(path, this, QDBusConnection::ExportAdaptors);
}

} // namespace qelbridge
