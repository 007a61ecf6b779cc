#include "qelbridge/event_relay.h"

#include <algorithm>

#include "qelbridge/bus/connection.h"
#include "qelbridge/interface/qelbridge_names.h"

namespace qelbridge {

namespace {
// How long the bus keeps a call open after the relay gave up waiting for it. Its late answer
// tells the relay that the party serves events again.
constexpr int kAbandonedCallTimeoutMs = 10 * 60 * 1000;
} // namespace

struct EventRelay::Delivery {
    QString event;
    quint64 raised = 0; // order in which events were raised
    std::vector<Subscriber> receivers;
    std::weak_ptr<Subscriptions> source;
    bus::Message reply;
    size_t next = 0;
    quint64 awaitedCall = 0; // 0 when not waiting
    QString awaitedService;
    QString awaitedProcess;
    int grantedMs = 0;           // what the awaited process had left of its bound when called
    int remainingMs = 0;         // left of that while a nested event is delivered above
    QHash<QString, int> spentMs; // process → time its receivers took on this event
};

EventRelay::EventRelay(bus::Connection &bus, int replyBoundMs, QObject *parent)
    : QObject(parent), m_bus(bus), m_replyBoundMs(replyBoundMs) {
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &EventRelay::onDeadline);
}

EventRelay::~EventRelay() = default;

QString EventRelay::processOf(const QString &service) const {
    return m_processOf ? m_processOf(service) : service;
}

bool EventRelay::inChain(const QString &party) const {
    return std::any_of(m_stack.begin(), m_stack.end(),
                       [&](const auto &d) { return d->awaitedCall && d->awaitedService == party; });
}

void EventRelay::deliver(const QString &event, const std::shared_ptr<Subscriptions> &subscriptions,
                         const bus::Message &reply) {
    if (Delivery *below = top(); below && below->awaitedCall) {
        // The receiver below waits for this event too (it may have raised it): stop its clock.
        below->remainingMs = std::max(0, m_deadline.remainingTime());
        m_deadline.stop();
    }
    auto delivery = std::make_unique<Delivery>();
    delivery->event = event;
    delivery->raised = m_nextRaise++;
    delivery->receivers = subscriptions->list();
    delivery->source = subscriptions;
    delivery->reply = reply;
    m_stack.push_back(std::move(delivery));
    pump();
}

void EventRelay::pump() {
    for (;;) {
        Delivery *d = top();
        if (!d) {
            if (m_catchUps.empty())
                break;
            m_stack.push_back(std::move(m_catchUps.front()));
            m_catchUps.pop_front();
            continue;
        }
        if (d->awaitedCall) {
            if (!m_deadline.isActive())
                m_deadline.start(d->remainingMs);
            return;
        }
        const std::shared_ptr<Subscriptions> source = d->source.lock();
        bool sent = false;
        while (!sent && d->next < d->receivers.size()) {
            const Subscriber &receiver = d->receivers[d->next++];
            if (!source || !source->contains(receiver.cookie))
                continue;
            const QString process = processOf(receiver.service);
            if (m_overdue.contains(process) || d->spentMs.value(process) >= m_replyBoundMs) {
                noteMissed(*d, receiver);
                continue;
            }
            send(*d, receiver);
            sent = true;
        }
        if (sent)
            return;
        m_bus.send(d->reply);
        m_stack.pop_back();
        if (m_stack.empty())
            queueCatchUps();
    }
    emit drained();
}

void EventRelay::send(Delivery &delivery, const Subscriber &receiver) {
    bus::Message call = bus::Message::methodCall(
        receiver.service, receiver.path, QString::fromLatin1(kEventInterface), delivery.event);
    if (!call.isNull())
        call.setAutoStart(false);
    const quint64 callId = m_nextCallId++;
    // A path the bus cannot carry makes no call; its "answer" comes as a failure.
    m_bus.callAsync(call, kAbandonedCallTimeoutMs, this,
                    [this, callId](const bus::Message &) { onCallFinished(callId); });
    delivery.awaitedCall = callId;
    delivery.awaitedService = receiver.service;
    delivery.awaitedProcess = processOf(receiver.service);
    delivery.grantedMs = m_replyBoundMs - delivery.spentMs.value(delivery.awaitedProcess);
    delivery.remainingMs = delivery.grantedMs;
    m_deadline.start(delivery.grantedMs);
    emit waitingFor(receiver.service);
}

void EventRelay::chargeAwaitedCall(Delivery &delivery, int remainingMs) {
    delivery.spentMs[delivery.awaitedProcess] += delivery.grantedMs - std::max(0, remainingMs);
    delivery.awaitedCall = 0;
}

void EventRelay::noteMissed(const Delivery &delivery, const Subscriber &receiver) {
    Missed &missed = m_missed[receiver.cookie];
    missed.receiver = receiver;
    missed.source = delivery.source;
    missed.events[delivery.event] = delivery.raised;
}

// Receivers whose process answers again get what they missed, latest of each event, oldest
// first. They go after everything on the stack, one delivery each, without a caller waiting.
void EventRelay::queueCatchUps() {
    for (auto it = m_missed.begin(); it != m_missed.end();) {
        if (m_overdue.contains(processOf(it->receiver.service))) {
            ++it;
            continue;
        }
        std::vector<std::pair<quint64, QString>> events;
        for (auto e = it->events.cbegin(); e != it->events.cend(); ++e)
            events.emplace_back(e.value(), e.key());
        std::sort(events.begin(), events.end());
        for (const auto &[raised, event] : events) {
            auto delivery = std::make_unique<Delivery>();
            delivery->event = event;
            delivery->raised = raised;
            delivery->receivers = {it->receiver};
            delivery->source = it->source;
            m_catchUps.push_back(std::move(delivery));
        }
        it = m_missed.erase(it);
    }
}

void EventRelay::onCallFinished(quint64 callId) {
    // Whatever the answer (an error included), the receiver is done with this event.
    if (const auto abandoned = m_abandonedCalls.find(callId); abandoned != m_abandonedCalls.end()) {
        const auto overdue = m_overdue.find(abandoned.value());
        const bool caughtUp = overdue != m_overdue.end() && --overdue.value() <= 0;
        if (caughtUp)
            m_overdue.erase(overdue);
        m_abandonedCalls.erase(abandoned);
        if (caughtUp && m_stack.empty()) {
            queueCatchUps();
            pump(); // when the stack is busy, the catch-ups follow it
        }
        return;
    }
    for (const auto &d : m_stack) {
        if (d->awaitedCall != callId)
            continue;
        if (d.get() == top()) {
            chargeAwaitedCall(*d, m_deadline.remainingTime());
            m_deadline.stop();
            pump();
        } else {
            chargeAwaitedCall(*d, d->remainingMs);
        }
        return;
    }
}

void EventRelay::onDeadline() {
    Delivery *d = top();
    if (!d || !d->awaitedCall)
        return;
    m_abandonedCalls.insert(d->awaitedCall, d->awaitedProcess);
    ++m_overdue[d->awaitedProcess];
    chargeAwaitedCall(*d, 0);
    pump();
}

void EventRelay::forgetService(const QString &service) {
    // Its receivers are gone with it; its process may have others.
    for (auto it = m_missed.begin(); it != m_missed.end();)
        it = it->receiver.service == service ? m_missed.erase(it) : std::next(it);
}

} // namespace qelbridge
