/*
 * Serves one DDE topic: start() exports the object and then claims the bus name, and the two slots
 * answer remote calls. A value given to setValue is stored whether or not a client has linked the
 * item, and goes out as a signal only once Advise has recorded it. The verdicts of onExecute and
 * onAdvise both pass through answer(), which turns them into a normal reply, an error reply or
 * silence.
 */
#include "platform/dde/dde_server.h"

#include "platform/dde/dde_names.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace tarvo {

DdeServer::DdeServer(const QDBusConnection &bus, const QString &application, const QString &topic,
                     QObject *parent)
    : QObject(parent), m_bus(bus), m_serviceName(DdeServiceName(application)),
      m_objectPath(DdeObjectPath(topic)) {}

// Gives back only what start() obtained, the name before the object, so the name does not point
// clients at a path already gone.
DdeServer::~DdeServer() {
    if (m_serviceRegistered)
        m_bus.unregisterService(m_serviceName);
    if (m_objectRegistered)
        m_bus.unregisterObject(m_objectPath);
}

bool DdeServer::start(QString *error) {
    if (!m_bus.isConnected()) {
        *error = QStringLiteral("no D-Bus session bus: %1").arg(m_bus.lastError().message());
        return false;
    }
    // Each step keeps its own flag, so a start() that failed on the name can be called again
    // without exporting the object twice.
    if (!m_objectRegistered) {
        m_objectRegistered = m_bus.registerObject(m_objectPath, this,
                                                  QDBusConnection::ExportScriptableSlots |
                                                      QDBusConnection::ExportScriptableSignals);
        if (!m_objectRegistered) {
            *error = QStringLiteral("cannot export %1").arg(m_objectPath);
            return false;
        }
    }
    if (!m_serviceRegistered) {
        // Never queue for the name nor take it over: two servers of one program would confuse
        // every client that picks one by the name.
        const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
            m_bus.interface()->registerService(m_serviceName,
                                               QDBusConnectionInterface::DontQueueService,
                                               QDBusConnectionInterface::DontAllowReplacement);
        m_serviceRegistered =
            reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
        if (!m_serviceRegistered) {
            *error =
                reply.isValid()
                    ? QStringLiteral("%1 is already taken by another server").arg(m_serviceName)
                    : QStringLiteral("cannot take %1: %2")
                          .arg(m_serviceName, reply.error().message());
            return false;
        }
    }
    return true;
}

void DdeServer::setValue(const QString &item, const QString &value) {
    // An unchanged value sends nothing, but a first value is stored even when empty, since
    // onAdvise asks whether the item is present.
    const auto known = m_values.constFind(item);
    if (known != m_values.constEnd() && *known == value)
        return;
    m_values.insert(item, value);
    if (m_advised.contains(item))
        emit Changed(item, value);
}

void DdeServer::Execute(const QString &command) {
    answer(onExecute(command), command);
}

QString DdeServer::Advise(const QString &item) {
    const DdeAnswer a = onAdvise(item);
    if (a == DdeAnswer::Done)
        m_advised.insert(item);
    // After an error reply or a delayed one Qt drops the slot's return value, so the value below
    // reaches the client only for Done.
    answer(a, item);
    return m_values.value(item);
}

DdeAnswer DdeServer::onAdvise(const QString &item) {
    return m_values.contains(item) ? DdeAnswer::Done : DdeAnswer::Refused;
}

void DdeServer::answer(DdeAnswer a, const QString &what) {
    // A direct C++ call of a slot has no D-Bus message to reply to.
    if (!calledFromDBus())
        return;
    switch (a) {
    case DdeAnswer::Done:
        break;
    case DdeAnswer::Refused:
        sendErrorReply(QStringLiteral("org.dde.Error.Refused"),
                       QStringLiteral("not served: %1").arg(what));
        break;
    case DdeAnswer::Withheld:
        // This stops Qt from replying by itself, and the message is not kept for a later answer.
        setDelayedReply(true);
        break;
    }
}

} // namespace tarvo
