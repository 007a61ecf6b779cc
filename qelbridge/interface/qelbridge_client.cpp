#include "qelbridge/interface/qelbridge_client.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <algorithm>

#include "qelbridge/interface/qelbridge_names.h"
#include "qelbridge_proxy.h"
#include "qelconnector_proxy.h"

namespace qelbridge {

QDBusMessage waitServingEvents(const QDBusPendingCall &call) {
    QDBusPendingCallWatcher watcher(call);
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return watcher.reply();
}

void sendRelease(const QDBusConnection &bus, const QString &path, const char *interface) {
    QDBusMessage release =
        QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), path,
                                       QString::fromLatin1(interface), QStringLiteral("Release"));
    release.setAutoStartService(false);
    QDBusConnection(bus).send(release);
}

QelManHandle::QelManHandle(const QDBusConnection &bus, const QDBusObjectPath &path)
    : m_proxy(std::make_unique<QelManProxy>(QString::fromLatin1(kServiceName), path.path(), bus)) {}

QelManHandle::~QelManHandle() {
    sendRelease(m_proxy->connection(), path(), kRigInterface);
}

QelConnectorHandle::QelConnectorHandle(const QDBusConnection &bus, const QString &path)
    : m_bus(bus), m_path(path) {}

QelConnectorHandle::~QelConnectorHandle() {
    sendRelease(m_bus, m_path, kConnectorInterface);
}

std::unique_ptr<QelConnectorHandle> QelConnectorHandle::create(const QDBusConnection &bus,
                                                               QString *error) {
    QelBridgeProxy bridge(QString::fromLatin1(kServiceName), QString::fromLatin1(kRootPath), bus);
    // One deadline for the whole creation. A broker that does not answer gets no second wait;
    // an error that comes back at once could be retried within what is left of it.
    const QDeadlineTimer deadline(kCallTimeoutMs);
    bridge.setTimeout(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    QDBusPendingReply<QDBusObjectPath> reply = bridge.CreateConnector();
    reply.waitForFinished();
    if (reply.isError()) {
        if (error)
            *error = reply.error().message();
        return nullptr;
    }
    return std::unique_ptr<QelConnectorHandle>(new QelConnectorHandle(bus, reply.value().path()));
}

std::unique_ptr<QelManHandle> QelConnectorHandle::qelMan(QString *error) {
    QelConnectorProxy connector(QString::fromLatin1(kServiceName), m_path, m_bus);
    connector.setTimeout(kCallTimeoutMs);
    QDBusPendingReply<QDBusObjectPath> reply = connector.QelMan();
    reply.waitForFinished();
    if (reply.isError()) {
        if (error)
            *error = reply.error().message();
        return nullptr;
    }
    return std::make_unique<QelManHandle>(m_bus, reply.value());
}

} // namespace qelbridge
