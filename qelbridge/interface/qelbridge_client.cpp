#include "qelbridge/interface/qelbridge_client.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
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

std::optional<PttReport> QelManHandle::readPttReport(QString *error) {
    // Property reads raise no event, so a plain blocking call cannot hold up an event for us.
    auto read = [&](const char *name) -> std::optional<QVariant> {
        QDBusMessage get = QDBusMessage::createMethodCall(
            QString::fromLatin1(kServiceName), path(),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QString::fromLatin1(kRigInterface) << QString::fromLatin1(name);
        get.setAutoStartService(false);
        const QDBusMessage reply =
            m_proxy->connection().call(get, QDBus::Block, m_proxy->timeout());
        const QVariant value = reply.arguments().value(0).value<QDBusVariant>().variant();
        if (reply.type() != QDBusMessage::ReplyMessage || !value.isValid()) {
            if (error)
                *error = reply.type() == QDBusMessage::ErrorMessage
                             ? reply.errorMessage()
                             : QStringLiteral("%1 could not be read").arg(QLatin1String(name));
            return std::nullopt;
        }
        return value;
    };
    const auto count = read("PTTReport");
    const auto ptt = count ? read("PTT") : std::nullopt;
    const auto rigControl = ptt ? read("RigControl") : std::nullopt;
    if (!rigControl)
        return std::nullopt;
    return PttReport{count->toUInt(), ptt->toInt(), rigControl->toInt() == 1};
}

QelConnectorHandle::QelConnectorHandle(const QDBusConnection &bus, const QString &path)
    : m_bus(bus), m_path(path) {}

QelConnectorHandle::~QelConnectorHandle() {
    sendRelease(m_bus, m_path, kConnectorInterface);
}

namespace {

// What a broker that is ending on idle answers, or what is left of the call when it ends with
// the call unanswered. It gives up its name first, so asking again reaches a broker that serves
// the call or has the bus start a new one.
bool endingBrokerAnswer(const QDBusError &error) {
    return error.name() == QLatin1String(kErrorLeaving) ||
           error.type() == QDBusError::UnknownObject || error.type() == QDBusError::NoReply;
}

} // namespace

std::unique_ptr<QelConnectorHandle> QelConnectorHandle::create(const QDBusConnection &bus,
                                                               QString *error) {
    QelBridgeProxy bridge(QString::fromLatin1(kServiceName), QString::fromLatin1(kRootPath), bus);
    // One deadline for the whole creation. A broker that does not answer gets no second wait;
    // an error that comes back at once from a broker ending on idle is asked again within what
    // is left of it.
    const QDeadlineTimer deadline(kCallTimeoutMs);
    QDBusPendingReply<QDBusObjectPath> reply;
    for (;;) {
        bridge.setTimeout(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        reply = bridge.CreateConnector();
        reply.waitForFinished();
        if (!reply.isError() || !endingBrokerAnswer(reply.error()) || deadline.hasExpired())
            break;
        QThread::msleep(10); // the bus is starting a new broker meanwhile
    }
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
