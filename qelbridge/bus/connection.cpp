/*
 * Runs a private libdbus connection inside the Qt event loop. The library's socket watches and
 * timeouts become QSocketNotifier and QTimer objects; socket activity and status changes queue a
 * dispatch, which passes messages to a filter, and from there calls go to the method handler and
 * signals to onSignal. Answers to asynchronous calls come back through the notify function of a
 * pending call. The library's hooks hold a raw pointer to the Connection, so the constructor
 * installs them on an open connection and the destructor has to take them out again before the
 * object is gone.
 */
#include "qelbridge/bus/connection.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <dbus/dbus.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace qelbridge::bus {

namespace {

constexpr char kBusService[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";
constexpr char kBusInterface[] = "org.freedesktop.DBus";
// Messages of this interface are made up by the bus library inside the process; they do not come
// over the socket.
constexpr char kLocalInterface[] = "org.freedesktop.DBus.Local";
// How long the bus daemon gets to answer ReleaseName and the match rules.
constexpr int kBusCallTimeoutMs = 5000;
// How long the last answers get to go out when the broker ends.
constexpr int kFlushTimeoutMs = 1000;
// Messages served in one go before the event loop gets a turn (timers, other sockets).
constexpr int kDispatchBatch = 64;

// Falls back to the error's name when it carries no message. An error that was never set has
// neither, which gives a null string.
QString errorText(const DBusError &error) {
    return QString::fromUtf8(error.message ? error.message : error.name);
}

// The notifiers of one bus library watch: one socket, for reading, writing or both.
struct WatchNotifiers {
    // Either pointer stays null when the watch does not ask for that direction. The notifiers are
    // children of the Connection, while the struct itself is deleted by removeWatch.
    QSocketNotifier *read = nullptr;
    QSocketNotifier *write = nullptr;
};

// Travels as user data of a pending call from callAsync to replyArrived, and is deleted by
// freePendingReply when the library lets go of it.
struct PendingReply {
    // Turns null when the object is destroyed, which is how a late answer gets dropped. A null
    // context given to callAsync looks the same here, so the handler would not run either.
    QPointer<QObject> context;
    Connection::ReplyHandler done;
};

} // namespace

// The bus library's hooks into this thread's event loop.
struct ConnectionCallbacks {
    // Copies the library's enabled flag to the notifiers. The library wants the write side on just
    // while it has bytes to send; a write notifier left on would keep firing, since an idle socket
    // is nearly always writable.
    static void setWatchEnabled(DBusWatch *watch) {
        auto *n = static_cast<WatchNotifiers *>(dbus_watch_get_data(watch));
        if (!n)
            return;
        const bool enabled = dbus_watch_get_enabled(watch);
        if (n->read)
            n->read->setEnabled(enabled);
        if (n->write)
            n->write->setEnabled(enabled);
    }

    // Builds one notifier for each direction the watch asks for. The true at the end matters:
    // false would tell the library that memory ran out.
    static dbus_bool_t addWatch(DBusWatch *watch, void *data) {
        auto *self = static_cast<Connection *>(data);
        const int fd = dbus_watch_get_unix_fd(watch);
        const unsigned flags = dbus_watch_get_flags(watch);
        auto *n = new WatchNotifiers;
        auto notifier = [&](QSocketNotifier::Type type, unsigned condition) {
            auto *s = new QSocketNotifier(fd, type, self);
            QObject::connect(s, &QSocketNotifier::activated, self, [self, watch, condition] {
                // This just moves bytes between the socket and the library's queues. Complete
                // messages wait there until someone dispatches, hence the request that follows.
                dbus_watch_handle(watch, condition);
                self->scheduleDispatch();
            });
            return s;
        };
        if (flags & DBUS_WATCH_READABLE)
            n->read = notifier(QSocketNotifier::Read, DBUS_WATCH_READABLE);
        if (flags & DBUS_WATCH_WRITABLE)
            n->write = notifier(QSocketNotifier::Write, DBUS_WATCH_WRITABLE);
        // No free function is passed, so the struct lives until removeWatch deletes it.
        dbus_watch_set_data(watch, n, nullptr);
        // A new QSocketNotifier starts out enabled, but the library may add a watch that is
        // switched off for now.
        setWatchEnabled(watch);
        return true;
    }

    static void removeWatch(DBusWatch *watch, void *) {
        auto *n = static_cast<WatchNotifiers *>(dbus_watch_get_data(watch));
        if (!n)
            return;
        // Detached first, so that a later toggle of this watch finds no struct and returns.
        dbus_watch_set_data(watch, nullptr, nullptr);
        // May run inside the notifier's own signal.
        for (QSocketNotifier *s : {n->read, n->write}) {
            if (!s)
                continue;
            // Deletion waits for the event loop. Until then an enabled notifier could still hand
            // an event to a watch the library has already destroyed.
            s->setEnabled(false);
            s->disconnect();
            s->deleteLater();
        }
        delete n;
    }

    static void toggleWatch(DBusWatch *watch, void *) { setWatchEnabled(watch); }

    // The timer repeats, as the library expects: it fires every interval until the timeout is
    // disabled or removed. Starting a running timer restarts it, so a toggle also picks up a
    // changed interval.
    static void setTimeoutRunning(DBusTimeout *timeout) {
        auto *timer = static_cast<QTimer *>(dbus_timeout_get_data(timeout));
        if (!timer)
            return;
        if (dbus_timeout_get_enabled(timeout))
            timer->start(dbus_timeout_get_interval(timeout));
        else
            timer->stop();
    }

    static dbus_bool_t addTimeout(DBusTimeout *timeout, void *data) {
        auto *timer = new QTimer(static_cast<Connection *>(data));
        // The timer is its own receiver, so disconnecting or destroying it also drops the lambda
        // and the raw timeout pointer in it.
        QObject::connect(timer, &QTimer::timeout, timer,
                         [timeout] { dbus_timeout_handle(timeout); });
        dbus_timeout_set_data(timeout, timer, nullptr);
        setTimeoutRunning(timeout);
        return true;
    }

    static void removeTimeout(DBusTimeout *timeout, void *) {
        auto *timer = static_cast<QTimer *>(dbus_timeout_get_data(timeout));
        if (!timer)
            return;
        dbus_timeout_set_data(timeout, nullptr, nullptr);
        timer->stop();
        timer->disconnect();
        timer->deleteLater(); // may run inside its own timeout
    }

    static void toggleTimeout(DBusTimeout *timeout, void *) { setTimeoutRunning(timeout); }

    static void dispatchStatusChanged(DBusConnection *, DBusDispatchStatus status, void *data) {
        // The bus library forbids dispatching from here.
        if (status == DBUS_DISPATCH_DATA_REMAINS)
            static_cast<Connection *>(data)->scheduleDispatch();
    }

    // Sees the messages that dispatch takes off the queue, except answers matched to a pending
    // call. It reports "handled" in each case, because for a method call left unhandled the
    // library would send an error of its own on top of the method handler's answer.
    static DBusHandlerResult filter(DBusConnection *, DBusMessage *message, void *data) {
        auto *self = static_cast<Connection *>(data);
        switch (dbus_message_get_type(message)) {
        case DBUS_MESSAGE_TYPE_METHOD_CALL:
            if (self->m_methodHandler)
                self->m_methodHandler(Message::share(message));
            return DBUS_HANDLER_RESULT_HANDLED;
        case DBUS_MESSAGE_TYPE_SIGNAL:
            self->onSignal(Message::share(message));
            return DBUS_HANDLER_RESULT_HANDLED;
        default:
            // An answer to a call nobody waits for any more.
            return DBUS_HANDLER_RESULT_HANDLED;
        }
    }

    // Stealing passes the library's reference on, hence adopt; with share one reference would
    // never be dropped.
    static void replyArrived(DBusPendingCall *pending, void *data) {
        auto *call = static_cast<PendingReply *>(data);
        const Message reply = Message::adopt(dbus_pending_call_steal_reply(pending));
        if (call->context && call->done)
            call->done(reply);
    }

    static void freePendingReply(void *data) { delete static_cast<PendingReply *>(data); }
};

std::unique_ptr<Connection> Connection::openSessionBus(QString *error) {
    // Started by the session bus: its address is the starter's.
    const char *starterType = std::getenv("DBUS_STARTER_BUS_TYPE");
    // Type "session" together with an address selects the starter's bus. Type "system", or
    // "session" without an address, falls back to the ordinary session bus lookup.
    const DBusBusType type = starterType && std::strcmp(starterType, "session") == 0 &&
                                     std::getenv("DBUS_STARTER_ADDRESS")
                                 ? DBUS_BUS_STARTER
                                 : DBUS_BUS_SESSION;
    DBusError e;
    dbus_error_init(&e);
    // A private connection is not shared with other users of the library in this process, and its
    // owner must close it before the last unref, as the destructor does.
    DBusConnection *connection = dbus_bus_get_private(type, &e);
    if (!connection) {
        *error = errorText(e);
        dbus_error_free(&e);
        return nullptr;
    }
    return std::unique_ptr<Connection>(new Connection(connection));
}

Connection::Connection(DBusConnection *connection) : m_connection(connection) {
    // By default the library ends the process when a bus connection is lost. Here the loss arrives
    // as the disconnected signal instead.
    dbus_connection_set_exit_on_disconnect(m_connection, false);
    // The bus library stops reading once this much is read but not yet freed. One message is
    // bounded anyway (the bus carries at most 128 MiB) and texts the broker keeps are capped, so
    // one big argument never leaves the broker waiting on a pause.
    dbus_connection_set_max_received_size(m_connection, std::numeric_limits<long>::max());
    // The library calls addWatch at once for watches it already has, so the object must by now be
    // usable as parent of the notifiers.
    dbus_connection_set_watch_functions(m_connection, ConnectionCallbacks::addWatch,
                                        ConnectionCallbacks::removeWatch,
                                        ConnectionCallbacks::toggleWatch, this, nullptr);
    dbus_connection_set_timeout_functions(m_connection, ConnectionCallbacks::addTimeout,
                                          ConnectionCallbacks::removeTimeout,
                                          ConnectionCallbacks::toggleTimeout, this, nullptr);
    dbus_connection_set_dispatch_status_function(
        m_connection, ConnectionCallbacks::dispatchStatusChanged, this, nullptr);
    dbus_connection_add_filter(m_connection, ConnectionCallbacks::filter, this, nullptr);
    scheduleDispatch(); // the bus's greeting signals may already be queued
}

Connection::~Connection() {
    // The filter and the status hook go first, so that whatever the flush below reads or changes
    // no longer calls into an object being destroyed.
    dbus_connection_remove_filter(m_connection, ConnectionCallbacks::filter, this);
    dbus_connection_set_dispatch_status_function(m_connection, nullptr, nullptr, nullptr);
    // The last answers go out, but a bus that stopped reading does not hold the exit up.
    QDeadlineTimer deadline(kFlushTimeoutMs);
    // Each round blocks for at most the time that is left, so the rounds together stay within
    // about 1000 ms.
    while (dbus_connection_get_is_connected(m_connection) &&
           dbus_connection_has_messages_to_send(m_connection) && !deadline.hasExpired())
        dbus_connection_read_write(m_connection, int(deadline.remainingTime()));
    dbus_connection_close(m_connection);
    // Replacing the functions makes the library run removeWatch for watches it still has, while
    // their notifiers still exist.
    dbus_connection_set_watch_functions(m_connection, nullptr, nullptr, nullptr, nullptr, nullptr);
    dbus_connection_set_timeout_functions(m_connection, nullptr, nullptr, nullptr, nullptr,
                                          nullptr);
    dbus_connection_unref(m_connection);
}

// May be called from inside the library's callbacks, as it just posts an event. Three requests
// before that event runs still give one dispatch.
void Connection::scheduleDispatch() {
    if (m_dispatchQueued)
        return;
    m_dispatchQueued = true;
    QMetaObject::invokeMethod(this, &Connection::dispatch, Qt::QueuedConnection);
}

void Connection::dispatch() {
    // Cleared before the loop, so that a request made while a message is being served queues
    // another turn. At worst that turn finds an empty queue.
    m_dispatchQueued = false;
    // One message per round. With 100 queued, 64 are served now and the other 36 in the turn
    // queued below.
    for (int i = 0; i < kDispatchBatch; ++i)
        if (dbus_connection_dispatch(m_connection) != DBUS_DISPATCH_DATA_REMAINS)
            return;
    scheduleDispatch();
}

// The library takes a reference of its own, so the caller may drop the message right away. The
// serial is not kept, so an answer to a call sent this way ends in the filter's default case.
void Connection::send(const Message &message) {
    if (!message.isNull())
        dbus_connection_send(m_connection, message.get(), nullptr);
}

void Connection::callAsync(const Message &call, int timeoutMs, QObject *context,
                           ReplyHandler done) {
    DBusPendingCall *pending = nullptr;
    // A true result is not enough: on a closed connection the library returns true and leaves
    // pending null.
    if (call.isNull() ||
        !dbus_connection_send_with_reply(m_connection, call.get(), &pending, timeoutMs) ||
        !pending) {
        // Not sent (closed connection, no memory): answer as a failed call would, but later,
        // as every answer comes.
        Message failed = call.createErrorReply(
            kErrorFailed,
            QStringLiteral("The call could not be sent: the bus connection is closed"));
        if (context)
            QTimer::singleShot(0, context, [done = std::move(done), failed] { done(failed); });
        return;
    }
    // Once the notify function is set, the pending call owns this and frees it with
    // freePendingReply, whether or not the handler ran.
    auto *data = new PendingReply{context, std::move(done)};
    if (!dbus_pending_call_set_notify(pending, ConnectionCallbacks::replyArrived, data,
                                      ConnectionCallbacks::freePendingReply)) {
        delete data;
        dbus_pending_call_cancel(pending);
    }
    dbus_pending_call_unref(pending); // the connection keeps its own reference until done
}

Message Connection::busDaemonCall(const char *member) {
    return Message::methodCall(QString::fromLatin1(kBusService), QString::fromLatin1(kBusPath),
                               QString::fromLatin1(kBusInterface), QString::fromLatin1(member));
}

bool Connection::requestName(const QString &name, int timeoutMs, QString *error) {
    // With the do-not-queue flag the bus refuses a name that is taken, instead of putting this
    // connection in line to own it later.
    Message call = busDaemonCall("RequestName");
    if (!call.append(name) || !call.append(uint(DBUS_NAME_FLAG_DO_NOT_QUEUE))) {
        *error = QStringLiteral("%1 is not a valid bus name").arg(name);
        return false;
    }
    DBusError e;
    dbus_error_init(&e);
    const Message reply = Message::adopt(
        dbus_connection_send_with_reply_and_block(m_connection, call.get(), timeoutMs, &e));
    // An error answer from the bus lands here too, since the blocking call turns it into e and
    // returns null.
    if (reply.isNull()) {
        *error = errorText(e);
        dbus_error_free(&e);
        return false;
    }
    QVariantList values;
    // An answer without arguments reads as 0, which is not the wanted code and so fails as well.
    // Asking again for a name this connection already owns gives a different code and is also
    // reported as served.
    if (!reply.read(&values) || values.value(0).toUInt() != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        *error = QStringLiteral("%1 is already served").arg(name);
        return false;
    }
    return true;
}

// Works in two ways. Without a done function the message is marked as wanting no reply, so the bus
// sends nothing back, not even an error. With one, it runs after success, error or timeout alike,
// because the answer is not looked at.
void Connection::callBus(const char *member, const QString &argument, QObject *context,
                         std::function<void()> done) {
    Message call = busDaemonCall(member);
    call.append(argument);
    if (!done) {
        dbus_message_set_no_reply(call.get(), true);
        send(call);
        return;
    }
    callAsync(call, kBusCallTimeoutMs, context,
              [done = std::move(done)](const Message &) { done(); });
}

void Connection::releaseName(const QString &name, QObject *context, std::function<void()> done) {
    callBus("ReleaseName", name, context, std::move(done));
}

void Connection::addMatch(const QString &rule) {
    callBus("AddMatch", rule, nullptr, {});
}

void Connection::removeMatch(const QString &rule) {
    callBus("RemoveMatch", rule, nullptr, {});
}

void Connection::onSignal(const Message &signal) {
    const QString interface = signal.interface();
    const QString member = signal.member();
    // Made up by the library when the connection is lost, so it has no bus daemon as sender and
    // must be handled before the sender test below.
    if (interface == QLatin1String(kLocalInterface) && member == QLatin1String("Disconnected")) {
        emit disconnected();
        return;
    }
    // Other peers can send signals to this connection too. The bus daemon fills in the sender
    // itself, so this test lets just its own announcements through.
    if (interface != QLatin1String(kBusInterface) || member != QLatin1String("NameOwnerChanged") ||
        signal.sender() != QLatin1String(kBusService))
        return;
    QVariantList args;
    // The signature guarantees the three strings that the at() calls rely on. When client :1.5
    // leaves the bus, they are ":1.5", ":1.5" and an empty string.
    if (signal.read(&args) && signal.signature() == "sss")
        emit nameOwnerChanged(args.at(0).toString(), args.at(1).toString(), args.at(2).toString());
}

} // namespace qelbridge::bus
