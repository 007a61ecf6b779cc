/*
 * Turns test requests into D-Bus method calls on the broker's service and unpacks the replies into
 * plain Qt values. Messages are all built in callBrokerAsync; callBroker adds the wait, and the
 * other helpers add path, interface and arguments. A test normally calls createConnector first,
 * passes its path to rigOf, and uses the resulting rig path for the rest. Helpers that unpack a
 * value turn an error reply into an empty one, while those returning a QDBusMessage leave the
 * error for the caller to inspect.
 */
#include "broker_calls.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include "qelbridge/interface/qelbridge_client.h"
#include "qelbridge/interface/qelbridge_names.h"

using namespace qelbridge;

namespace {

QDBusPendingCall callBrokerAsync(const QDBusConnection &bus, const QString &path,
                                 const char *interface, const QString &member,
                                 const QVariantList &args) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), path,
                                                       QString::fromLatin1(interface), member);
    call.setArguments(args);
    // The limit is 60 seconds, longer than the D-Bus default, so a broker held up by slow
    // receivers can still answer. The copied connection is only another handle to the same one.
    return QDBusConnection(bus).asyncCall(call, 60000);
}

} // namespace

QDBusMessage callBroker(const QDBusConnection &bus, const QString &path, const char *interface,
                        const QString &member, const QVariantList &args) {
    return waitServingEvents(callBrokerAsync(bus, path, interface, member, args));
}

QDBusPendingCall callRigAsync(const QDBusConnection &bus, const QString &rig, const QString &member,
                              const QVariantList &args) {
    return callBrokerAsync(bus, rig, kRigInterface, member, args);
}

QDBusMessage callRig(const QDBusConnection &bus, const QString &rig, const QString &member,
                     const QVariantList &args) {
    return callBroker(bus, rig, kRigInterface, member, args);
}

QString createConnector(const QDBusConnection &bus) {
    const QDBusMessage reply = callBroker(bus, QString::fromLatin1(kRootPath), kBridgeInterface,
                                          QStringLiteral("CreateConnector"));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // value(0) on an empty argument list yields an invalid variant, so a reply without arguments
    // also ends as an empty path.
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

QString rigOf(const QDBusConnection &bus, const QString &connector) {
    const QDBusMessage reply =
        callBroker(bus, connector, kConnectorInterface, QStringLiteral("QelMan"));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

QVariant rigProperty(const QDBusConnection &bus, const QString &rig, const QString &name) {
    const QDBusMessage reply =
        callBroker(bus, rig, "org.freedesktop.DBus.Properties", QStringLiteral("Get"),
                   {QString::fromLatin1(kRigInterface), name});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {};
    // Get returns its value inside a D-Bus variant, so the wrapper has to come off before the test
    // sees the property's own type.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QVariantMap rigProperties(const QDBusConnection &bus, const QString &rig) {
    const QDBusMessage reply =
        callBroker(bus, rig, "org.freedesktop.DBus.Properties", QStringLiteral("GetAll"),
                   {QString::fromLatin1(kRigInterface)});
    QVariantMap values;
    // Qt delivers the property map still marshalled, so it must be streamed out of a
    // QDBusArgument. After an error the map stays empty.
    if (reply.type() == QDBusMessage::ReplyMessage)
        reply.arguments().value(0).value<QDBusArgument>() >> values;
    return values;
}

QDBusMessage setRigProperty(const QDBusConnection &bus, const QString &rig, const QString &name,
                            const QVariant &value) {
    // Set expects a variant as its third argument. Without the QDBusVariant wrapper the value
    // would travel as its bare type and the signature would not match.
    return callBroker(
        bus, rig, "org.freedesktop.DBus.Properties", QStringLiteral("Set"),
        {QString::fromLatin1(kRigInterface), name, QVariant::fromValue(QDBusVariant(value))});
}

unsigned advise(const QDBusConnection &bus, const QString &rig, const QString &receiverPath) {
    // The QDBusObjectPath wrapper sends the path as an object path rather than a string. The call
    // must go out on the connection that exports the receiver.
    const QDBusMessage reply = callRig(bus, rig, QStringLiteral("Advise"),
                                       {QVariant::fromValue(QDBusObjectPath(receiverPath))});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return 0;
    return reply.arguments().value(0).toUInt();
}
