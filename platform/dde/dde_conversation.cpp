#include "platform/dde/dde_conversation.h"

#include "platform/dde/dde_names.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDeadlineTimer>

namespace tarvo {

namespace {
const QString ChangedSignal = QStringLiteral("Changed");
const QString Interface = QString::fromLatin1(DdeInterface);
// An item no server has, for the signal that tells the hook is in place.
const QString ProbeItem = QStringLiteral("\x01hook-probe");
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
        m_bus.disconnect(QString(), m_path, Interface, ChangedSignal, this,
                         SLOT(onChanged(QString, QString, QDBusMessage)));
}

QString DdeConversation::matchRule() const {
    return QStringLiteral("type='signal',sender='%1',path='%2',interface='%3',member='%4'")
        .arg(m_server, m_path, Interface, ChangedSignal);
}

bool DdeConversation::listenForChanges() {
    // Qt's hook takes signals of this shape from any sender (with a sender given, Qt first looks
    // up its owner and can drop what arrives meanwhile); onChanged keeps only our server's. The
    // bus routes the server's signals to us through our own rule, in place before Advise.
    if (!m_listening) {
        m_listening = m_bus.connect(QString(), m_path, Interface, ChangedSignal, this,
                                    SLOT(onChanged(QString, QString, QDBusMessage)));
        m_matchAdded = m_listening && addMatch(m_bus, matchRule(), true, m_callTimeoutMs);
        if (m_listening)
            waitUntilHookIsLive();
    }
    return m_listening;
}

void DdeConversation::waitUntilHookIsLive() {
    // Qt installs the hook in its own D-Bus thread a moment after connect() returns; a change
    // the server pushes before that would be dropped. A signal sent to ourselves comes back
    // through the same hook, so once it is seen, every later change is too.
    QDBusMessage probe =
        QDBusMessage::createTargetedSignal(m_bus.baseService(), m_path, Interface, ChangedSignal);
    probe << ProbeItem << QString();
    m_probeSeen = false;
    if (!m_bus.send(probe))
        return;
    QDeadlineTimer deadline(m_callTimeoutMs);
    while (!m_probeSeen && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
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
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        m_lastError = {};
        return true;
    }
    // A server that has left the bus (or never answers) is gone; any other error is the
    // server's own refusal of this one command.
    static const QStringList gone = {
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
    };
    m_lastError.serverGone =
        reply.type() != QDBusMessage::ErrorMessage || gone.contains(reply.errorName());
    m_lastError.text = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return false;
}

void DdeConversation::onChanged(const QString &item, const QString &value,
                                const QDBusMessage &message) {
    if (message.service() == m_bus.baseService() && item == ProbeItem) {
        m_probeSeen = true;
        return;
    }
    // Another process may send a signal of the same shape; only our server's values count.
    if (message.service() != m_server || message.path() != m_path || !m_linkedItems.contains(item))
        return;
    emit valueChanged(item, value);
}

} // namespace tarvo
