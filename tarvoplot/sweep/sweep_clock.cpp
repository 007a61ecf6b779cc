#include "tarvoplot/sweep/sweep_clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QTimer>
#include <chrono>

namespace tarvo {

void StopFlag::request() {
    std::function<void()> waker;
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
        waker = m_waker;
    }
    m_changed.notify_all();
    if (waker)
        waker();
}

void StopFlag::clear() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool StopFlag::waitFor(int ms) const {
    std::unique_lock lock(m_mutex);
    return !m_changed.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)),
                               [this] { return m_set.load(); });
}

void StopFlag::setWaker(std::function<void()> waker) {
    std::lock_guard lock(m_mutex);
    m_waker = std::move(waker);
}

bool WallClock::sleep(int ms, const StopFlag &stop) {
    return stop.waitFor(ms);
}

qint64 WallClock::wholeSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

qint64 WallClock::monotonicMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void WallClock::serveEventsUntilNextSecond(const StopFlag &stop) {
    // Sleep in the event loop rather than spin: the meter poll and the links' signals still run,
    // and the loop wakes when the second turns over or a stop is requested.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const int remaining = static_cast<int>(1000 - now % 1000) + 1;
    const QDeadlineTimer deadline(remaining);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!deadline.hasExpired() && !stop.isSet()) {
        // A timer may fire a little early; without one pending the wait below would not end.
        if (!wake.isActive())
            wake.start(std::max<qint64>(1, deadline.remainingTime()));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

} // namespace tarvo
