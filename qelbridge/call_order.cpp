/*
 * Queues bus calls that must wait for the relay and hands them to the serve callback later.
 * defer() decides whether a call waits; the relay's signals release the queue, either one party's
 * calls or from the front. The queue and the per-party counts must change together, because
 * defer() relies on the counts to keep a party's calls in order.
 */
#include "qelbridge/call_order.h"

#include <vector>

#include "qelbridge/event_relay.h"

namespace qelbridge {

CallOrder::CallOrder(EventRelay &relay, Serve serve, QObject *parent)
    : QObject(parent), m_relay(relay), m_serve(std::move(serve)) {
    connect(&m_relay, &EventRelay::drained, this, &CallOrder::serveWaiting);
    connect(&m_relay, &EventRelay::waitingFor, this, &CallOrder::serveWaitingOf);
}

bool CallOrder::raisesNothing(const bus::Message &call) {
    const QString interface = call.interface();
    const QString member = call.member();
    // A call may omit its interface, so the member name alone then decides.
    if ((interface.isEmpty() || interface == u"org.freedesktop.DBus.Properties") &&
        (member == u"Get" || member == u"GetAll" || member == u"Set"))
        return true;
    return (interface.isEmpty() || interface == u"org.freedesktop.DBus.Introspectable") &&
           member == u"Introspect";
}

bool CallOrder::defer(const bus::Message &call) {
    const QString party = call.sender();
    if (m_relay.busy() && m_relay.inChain(party))
        return false;
    const bool waitingAhead = m_relay.busy() || !m_waiting.empty();
    // With a Set already queued, the same party's Get queues too, so it cannot overtake the Set.
    if (!waitingAhead || (raisesNothing(call) && !m_waitingOf.contains(party)))
        return false;
    m_waiting.push_back(call);
    ++m_waitingOf[party];
    return true;
}

void CallOrder::serveWaitingOf(const QString &party) {
    if (!m_waitingOf.remove(party))
        return;
    // Taken out before serving, since m_serve may re-enter and change m_waiting.
    std::vector<bus::Message> calls;
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        if (it->sender() == party) {
            calls.push_back(*it);
            it = m_waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (const bus::Message &call : calls)
        m_serve(call);
}

void CallOrder::serveWaiting() {
    // A call served here may finish an event at once and so call back in: one loop serves all.
    if (m_serving)
        return;
    m_serving = true;
    // Checked every round: a served call may start an event, and the relay's drained signal later
    // resumes the loop.
    while (!m_waiting.empty() && !m_relay.busy()) {
        const bus::Message call = m_waiting.front();
        m_waiting.pop_front();
        const QString party = call.sender();
        if (--m_waitingOf[party] <= 0)
            m_waitingOf.remove(party);
        m_serve(call);
    }
    m_serving = false;
    if (m_waiting.empty())
        emit drained();
}

} // namespace qelbridge
