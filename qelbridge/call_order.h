#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>

#include "qelbridge/bus/message.h"

namespace qelbridge {

class EventRelay;

// Serves the broker's incoming calls in the order they arrive, so that parties calling at the
// same time wait their turn instead of nesting inside each other's events.
//
// While an event is being delivered, a call from a party whose receiver is being waited for
// comes from that receiver's handler: it is served at once, as a nested call, and so are the
// calls that party still had waiting (it may be blocked on one of them, unable to answer).
// Property reads and writes and introspection of a party with nothing waiting are served at once
// too; they raise nothing, and nothing they touch is half-done. Every other call waits until no
// event is being delivered and everything that came before it has been served. A party's own
// calls keep their order.
class CallOrder : public QObject {
    Q_OBJECT
public:
    using Serve = std::function<void(const bus::Message &call)>;

    CallOrder(EventRelay &relay, Serve serve, QObject *parent = nullptr);

    // False when the call is to be served now; true when it was taken to be served in turn.
    bool defer(const bus::Message &call);
    bool empty() const { return m_waiting.empty(); }

signals:
    // Nothing waits any more.
    void drained();

private:
    static bool raisesNothing(const bus::Message &call);
    void serveWaiting();
    void serveWaitingOf(const QString &party);

    EventRelay &m_relay;
    Serve m_serve;
    std::deque<bus::Message> m_waiting;
    QHash<QString, int> m_waitingOf; // party → its calls in m_waiting
    bool m_serving = false;
};

} // namespace qelbridge
