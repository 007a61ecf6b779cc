#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

#include "qelbridge/bus/message.h"
#include "qelbridge/subscriptions.h"

namespace qelbridge {

namespace bus {
class Connection;
}

// Delivers rig events to subscribed receivers, one receiver after the other, and answers the
// raising call only when every receiver has answered.
//
// The broker has one thread, so it never blocks while a receiver handles an event: calls go out
// asynchronously and the thread keeps serving incoming calls. An event raised meanwhile (from a
// handler or by anyone else) goes on top of a stack and is delivered to all its receivers before
// the delivery below it resumes, the order a single-threaded broker with nested calls gives.
//
// Each party gets `replyBoundMs` in all to answer one event, however many receivers it subscribed
// and whatever its answers are (its clock stops while a nested event is delivered above it).
// A party that has used it up is skipped for the rest of that event; one that missed the bound
// is skipped without a call until it has answered every call it was sent, so one stuck client
// delays each event at most once. Receivers that answer with an error or left the bus are skipped.
//
// Events nest at most kMaxNesting deep: a handler that raises an event from every event it gets
// would otherwise grow the stack without end while the call at its bottom is never answered.
class EventRelay : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxNesting = 8;

    EventRelay(bus::Connection &bus, int replyBoundMs, QObject *parent = nullptr);
    ~EventRelay() override;

    // Delivers `event` to the receivers in `subscriptions` as they are now; receivers taken off
    // before their turn are skipped. `reply` is sent when done (none if it is null).
    void deliver(const QString &event, const std::shared_ptr<Subscriptions> &subscriptions,
                 const bus::Message &reply);

    bool busy() const { return !m_stack.empty(); }
    // True when one more event would nest deeper than kMaxNesting.
    bool full() const { return m_stack.size() >= size_t(kMaxNesting); }
    void forgetService(const QString &service);

signals:
    void drained();

private:
    struct Delivery;

    void pump();
    void send(Delivery &delivery, const Subscriber &receiver);
    void onCallFinished(quint64 callId);
    void onDeadline();
    void chargeAwaitedCall(Delivery &delivery, int remainingMs);
    Delivery *top() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }

    bus::Connection &m_bus;
    const int m_replyBoundMs;
    std::vector<std::unique_ptr<Delivery>> m_stack;
    QTimer m_deadline;
    quint64 m_nextCallId = 1;
    QHash<quint64, QString> m_abandonedCalls; // call id → service, calls past the bound
    QHash<QString, int> m_overdue;            // service → count of its abandoned calls
};

} // namespace qelbridge
