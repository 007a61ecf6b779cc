#pragma once

#include <QString>
#include <QThread>

#include <memory>
#include <vector>

class SubscriberWorker;

// Subscribed parties answering events on a thread of their own, so the benchmark thread can
// make plain blocking calls while the broker delivers to them.
class SubscriberThread {
public:
    SubscriberThread();
    ~SubscriberThread();

    // Replaces the current subscribers by `count` new parties on the rig at `rig`.
    void resubscribe(const QString &address, const QString &rig, int count);

private:
    QThread m_thread;
    SubscriberWorker *m_worker;
};
