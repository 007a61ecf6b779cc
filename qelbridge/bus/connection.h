#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "qelbridge/bus/message.h"

struct DBusConnection;

namespace qelbridge::bus {

// The broker's own connection to the session bus, run by the bus library on the thread that
// serves the broker's objects.
//
// Qt's D-Bus module reads every connection on a thread of its own and hands each message across
// to the object's thread and each answer back; for an event relayed to a subscriber that is four
// crossings of a few tens of microseconds each. Here the connection's socket and timers are
// part of this thread's event loop, so a call is read, served and answered in one go.
class Connection : public QObject {
    Q_OBJECT
public:
    using MethodHandler = std::function<void(const Message &call)>;
    using ReplyHandler = std::function<void(const Message &reply)>;

    // The session bus this process was started for (its starter's address when the session bus
    // activated it). Null with `error` set when it cannot be reached.
    static std::unique_ptr<Connection> openSessionBus(QString *error);
    ~Connection() override;

    // Every method call addressed to this connection, but the bus library's own Peer methods.
    void setMethodHandler(MethodHandler handler) { m_methodHandler = std::move(handler); }

    // Queues the message; null messages are ignored.
    void send(const Message &message);
    // Sends `call`; `done` gets the answer, or an error made up by the bus library when none came
    // within `timeoutMs` or the connection closed. Nothing is called once `context` is gone.
    void callAsync(const Message &call, int timeoutMs, QObject *context, ReplyHandler done);

    // A call to the bus daemon itself.
    static Message busDaemonCall(const char *member);

    // Asks the bus for `name` as its only owner, waiting at most `timeoutMs`. For start-up only:
    // nothing else is served meanwhile.
    bool requestName(const QString &name, int timeoutMs, QString *error);
    // Gives the name back; `done` runs once the bus has answered (or failed to).
    void releaseName(const QString &name, QObject *context, std::function<void()> done);

    // Match rules for signals from the bus; no answer is waited for.
    void addMatch(const QString &rule);
    void removeMatch(const QString &rule);

signals:
    // The bus daemon says `name` changed hands (an empty owner: nobody has it now).
    void nameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);
    void disconnected();

private:
    friend struct ConnectionCallbacks;

    explicit Connection(DBusConnection *connection);
    void scheduleDispatch();
    void dispatch();
    void onSignal(const Message &signal);
    void callBus(const char *member, const QString &argument, QObject *context,
                 std::function<void()> done);

    DBusConnection *m_connection;
    MethodHandler m_methodHandler;
    bool m_dispatchQueued = false;
};

} // namespace qelbridge::bus
