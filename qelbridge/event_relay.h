#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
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
// asynchronously and the thread keeps serving incoming calls. An event raised from a handler
// (by a party whose receiver is being waited for: the call chain) goes on top of a stack and is
// delivered to all its receivers before the delivery below it resumes, the order a
// single-threaded broker with nested calls gives. Events raised by anyone else wait their turn
// outside (CallOrder), so unrelated calls never nest.
//
// Each party process gets `replyBoundMs` in all to answer one event, however many connections
// and receivers it has and whatever its answers are (its clock stops while a nested event is
// delivered above it). A process that has used it up is skipped for the rest of that event; one
// that missed the bound is skipped without a call until it has answered every call it was sent,
// so one stuck program delays each event at most once. A receiver skipped that way gets the
// latest event of each kind it missed, in the order they were raised, as soon as its process
// answers again: a stalled rig-control program that resumes still sees the unkey.
//
// Events nest at most kMaxNesting deep: a handler that raises an event from every event it gets
// would otherwise grow the stack without end while the call at its bottom is never answered.
class EventRelay : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxNesting = 8;
    // The process a party's connection belongs to, as a key; the party's own name when unknown.
    using ProcessOf = std::function<QString(const QString &party)>;

    EventRelay(bus::Connection &bus, int replyBoundMs, QObject *parent = nullptr);
    ~EventRelay() override;

    void setProcessOf(ProcessOf processOf) { m_processOf = std::move(processOf); }

    // Delivers `event` to the receivers in `subscriptions` as they are now; receivers taken off
    // before their turn are skipped. `reply` is sent when done (none if it is null).
    void deliver(const QString &event, const std::shared_ptr<Subscriptions> &subscriptions,
                 const bus::Message &reply);

    bool busy() const { return !m_stack.empty() || !m_catchUps.empty(); }
    // True when one more event would nest deeper than kMaxNesting.
    bool full() const { return m_stack.size() >= size_t(kMaxNesting); }
    // True when a receiver of `party` is being waited for: a call it makes now comes from the
    // handler of an event under delivery, and is served at once.
    bool inChain(const QString &party) const;
    void forgetService(const QString &service);

signals:
    // Nothing is being delivered any more.
    void drained();
    // An event has gone to a receiver of `party`, and the relay waits for its answer.
    void waitingFor(const QString &party);

private:
    struct Delivery;
    // The events one receiver was skipped for: event → when it was last raised.
    struct Missed {
        Subscriber receiver;
        std::weak_ptr<Subscriptions> source;
        QHash<QString, quint64> events;
    };

    void pump();
    void send(Delivery &delivery, const Subscriber &receiver);
    void onCallFinished(quint64 callId);
    void onDeadline();
    void chargeAwaitedCall(Delivery &delivery, int remainingMs);
    void noteMissed(const Delivery &delivery, const Subscriber &receiver);
    void queueCatchUps();
    QString processOf(const QString &service) const;
    Delivery *top() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }

    bus::Connection &m_bus;
    const int m_replyBoundMs;
    ProcessOf m_processOf;
    std::vector<std::unique_ptr<Delivery>> m_stack;
    std::deque<std::unique_ptr<Delivery>> m_catchUps; // started when the stack is empty
    QTimer m_deadline;
    quint64 m_nextCallId = 1;
    quint64 m_nextRaise = 1;
    QHash<quint64, QString> m_abandonedCalls; // call id → process, calls past the bound
    QHash<QString, int> m_overdue;            // process → count of its abandoned calls
    QHash<unsigned, Missed> m_missed;         // receiver cookie → what it missed
};

} // namespace qelbridge
