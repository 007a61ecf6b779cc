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
    std::vector<Subscriber> receivers;
    std::weak_ptr<Subscriptions> source;
    bus::Message reply;
    size_t next = 0;
    quint64 awaitedCall = 0; // 0 when not waiting
    QString awaitedService;
    int grantedMs = 0;           // what the awaited party had left of its bound when it was called
    int remainingMs = 0;         // left of that while a nested event is delivered above
    QHash<QString, int> spentMs; // party → time its receivers took on this event
};

EventRelay::EventRelay(bus::Connection &bus, int replyBoundMs, QObject *parent)
    : QObject(parent), m_bus(bus), m_replyBoundMs(replyBoundMs) {
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &EventRelay::onDeadline);
}

EventRelay::~EventRelay() = default;

void EventRelay::deliver(const QString &event, const std::shared_ptr<Subscriptions> &subscriptions,
                         const bus::Message &reply) {
    if (Delivery *below = top(); below && below->awaitedCall) {
        // The receiver below waits for this event too (it may have raised it): stop its clock.
        below->remainingMs = std::max(0, m_deadline.remainingTime());
        m_deadline.stop();
    }
    auto delivery = std::make_unique<Delivery>();
    delivery->event = event;
    delivery->receivers = subscriptions->list();
    delivery->source = subscriptions;
    delivery->reply = reply;
    m_stack.push_back(std::move(delivery));
    pump();
}

void EventRelay::pump() {
    while (Delivery *d = top()) {
        if (d->awaitedCall) {
            if (!m_deadline.isActive())
                m_deadline.start(d->remainingMs);
            return;
        }
        const std::shared_ptr<Subscriptions> source = d->source.lock();
        while (d->next < d->receivers.size()) {
            const Subscriber receiver = d->receivers[d->next++];
            if (!source || !source->contains(receiver.cookie) ||
                m_overdue.contains(receiver.service) ||
                d->spentMs.value(receiver.service) >= m_replyBoundMs)
                continue;
            send(*d, receiver);
            return;
        }
        m_bus.send(d->reply);
        m_stack.pop_back();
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
    delivery.grantedMs = m_replyBoundMs - delivery.spentMs.value(receiver.service);
    delivery.remainingMs = delivery.grantedMs;
    m_deadline.start(delivery.grantedMs);
}

void EventRelay::chargeAwaitedCall(Delivery &delivery, int remainingMs) {
    delivery.spentMs[delivery.awaitedService] += delivery.grantedMs - std::max(0, remainingMs);
    delivery.awaitedCall = 0;
}

void EventRelay::onCallFinished(quint64 callId) {
    // Whatever the answer (an error included), the receiver is done with this event.
    if (const auto abandoned = m_abandonedCalls.find(callId); abandoned != m_abandonedCalls.end()) {
        const auto overdue = m_overdue.find(abandoned.value());
        if (overdue != m_overdue.end() && --overdue.value() <= 0)
            m_overdue.erase(overdue);
        m_abandonedCalls.erase(abandoned);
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
    m_abandonedCalls.insert(d->awaitedCall, d->awaitedService);
    ++m_overdue[d->awaitedService];
    chargeAwaitedCall(*d, 0);
    pump();
}

void EventRelay::forgetService(const QString &service) {
    m_overdue.remove(service);
    for (auto it = m_abandonedCalls.begin(); it != m_abandonedCalls.end();)
        it = it.value() == service ? m_abandonedCalls.erase(it) : std::next(it);
}

} // namespace qelbridge
