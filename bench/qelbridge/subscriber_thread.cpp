/*
 * Runs benchmark subscribers on a thread of their own. SubscriberThread moves a worker onto its
 * QThread and hands it each request through a blocking queued call, so the caller waits until the
 * worker is done. For each subscriber the worker opens a bus connection, exports a receiver on it
 * and calls Advise.
 */
#include "subscriber_thread.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusReply>

#include "qelbridge/interface/qelbridge_names.h"
#include "qelbridge/interface/qelman_receiver.h"

class SubscriberWorker : public QObject {
public:
    void resubscribe(const QString &address, const QString &rig, int count) {
        for (const QString &name : m_connections)
            QDBusConnection::disconnectFromBus(name);
        m_connections.clear();
        m_receivers.clear();
        for (int i = 0; i < count; ++i) {
            // The serial keeps growing across calls, because connectToBus with a name still
            // registered returns that existing connection instead of a new one.
            const QString name = QStringLiteral("bench-subscriber-%1").arg(++m_serial);
            QDBusConnection bus = QDBusConnection::connectToBus(address, name);
            auto receiver = std::make_unique<qelbridge::QelManReceiver>();
            receiver->exportOn(bus, QStringLiteral("/receiver"));
            QDBusMessage advise = QDBusMessage::createMethodCall(
                QString::fromLatin1(qelbridge::kServiceName), rig,
                QString::fromLatin1(qelbridge::kRigInterface), QStringLiteral("Advise"));
            advise << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/receiver")));
            bus.call(advise);
            m_connections << name;
            m_receivers.push_back(std::move(receiver));
        }
    }

private:
    QStringList m_connections;
    std::vector<std::unique_ptr<qelbridge::QelManReceiver>> m_receivers;
    int m_serial = 0;
};

SubscriberThread::SubscriberThread() : m_worker(new SubscriberWorker) {
    m_worker->moveToThread(&m_thread);
    m_thread.start();
}

SubscriberThread::~SubscriberThread() {
    resubscribe(QString(), QString(), 0);
    // The worker is deleted on its own thread while the event loop still runs; after quit() this
    // blocking call would never return.
    QMetaObject::invokeMethod(
        m_worker, [w = m_worker] { delete w; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void SubscriberThread::resubscribe(const QString &address, const QString &rig, int count) {
    // Call this from another thread than the worker's, since a blocking queued call to one's own
    // thread deadlocks.
    QMetaObject::invokeMethod(
        m_worker, [=, w = m_worker] { w->resubscribe(address, rig, count); },
        Qt::BlockingQueuedConnection);
}
