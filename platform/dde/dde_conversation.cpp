#include "platform/dde/dde_conversation.h"

#include "platform/dde/dde_names.h"

#include <QDBusMessage>

namespace tarvo {

namespace {
const QString ChangedSignal = QStringLiteral("Changed");
const QString Interface = QString::fromLatin1(DdeInterface);
} // namespace

std::unique_ptr<DdeConversation> DdeConversation::initiate(const QString &application,
                                                           const QString &topic,
                                                           const QDBusConnection &bus,
                                                           int callTimeoutMs) {
    if (!bus.isConnected())
        return nullptr;
    // Asking the bus itself (not through QDBusConnectionInterface, whose calls wait 25 s).
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << DdeServiceName(application);
    const QDBusMessage owner = bus.call(ask, QDBus::Block, callTimeoutMs);
    if (owner.type() != QDBusMessage::ReplyMessage || owner.arguments().isEmpty())
        return nullptr;
    const QString server = owner.arguments().constFirst().toString();
    if (server.isEmpty())
        return nullptr;
    return std::unique_ptr<DdeConversation>(
        new DdeConversation(bus, server, DdeObjectPath(topic), callTimeoutMs));
}

// Asks the bus itself to route the server's Changed signals to us, and waits for its answer.
// Qt's connect() sends its own match rule without waiting, so a change the server pushes
// right after answering Advise could otherwise reach the bus before the rule and be lost.
static bool addMatch(QDBusConnection &bus, const QString &rule, bool add, int timeoutMs) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"),
        add ? QStringLiteral("AddMatch") : QStringLiteral("RemoveMatch"));
    call << rule;
    if (!add)
        return bus.send(call);
    return bus.call(call, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

DdeConversation::DdeConversation(const QDBusConnection &bus, const QString &server,
                                 const QString &path, int callTimeoutMs)
    : m_bus(bus), m_server(server), m_path(path), m_callTimeoutMs(callTimeoutMs) {}

DdeConversation::~DdeConversation() {
    if (m_matchAdded)
        addMatch(m_bus, matchRule(), false, m_callTimeoutMs);
    if (m_listening)
        m_bus.disconnect(m_server, m_path, Interface, ChangedSignal, this,
                         SLOT(onChanged(QString, QString, QDBusMessage)));
}

QString DdeConversation::matchRule() const {
    return QStringLiteral("type='signal',sender='%1',path='%2',interface='%3',member='%4'")
        .arg(m_server, m_path, Interface, ChangedSignal);
}

bool DdeConversation::listenForChanges() {
    // Matching on the server's unique name: the bus then delivers only its own signals.
    if (!m_listening) {
        m_listening = m_bus.connect(m_server, m_path, Interface, ChangedSignal, this,
                                    SLOT(onChanged(QString, QString, QDBusMessage)));
        m_matchAdded = m_listening && addMatch(m_bus, matchRule(), true, m_callTimeoutMs);
    }
    return m_listening;
}

bool DdeConversation::advise(const QString &item) {
    // Listening first, so a change pushed right after the answer is not missed.
    if (!listenForChanges())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_server, m_path, Interface, QStringLiteral("Advise"));
    call << item;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return false;
    m_linkedItems.insert(item);
    emit valueChanged(item, reply.arguments().constFirst().toString());
    return true;
}

bool DdeConversation::execute(const QString &command) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_server, m_path, Interface, QStringLiteral("Execute"));
    call << command;
    return m_bus.call(call, QDBus::Block, m_callTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

void DdeConversation::onChanged(const QString &item, const QString &value,
                                const QDBusMessage &message) {
    // Another process may send a signal of the same shape; only our server's values count.
    if (message.service() != m_server || message.path() != m_path || !m_linkedItems.contains(item))
        return;
    emit valueChanged(item, value);
}

} // namespace tarvo
