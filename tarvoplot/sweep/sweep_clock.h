#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace tarvo {

// A stop request that any thread may raise and the sweep's waits see at once: a pause ends
// early, and a wait that serves events is woken.
class StopFlag {
public:
    void request();
    void clear();
    bool isSet() const { return m_set.load(); }
    // Waits up to `ms`; true when the time ran out, false when a stop came first.
    bool waitFor(int ms) const;
    // Called after every request, from the requesting thread: wakes the sweep's event loop.
    void setWaker(std::function<void()> waker);

private:
    std::atomic<bool> m_set{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::function<void()> m_waker;
};

// The sweep's sense of time: pauses that a stop cuts short, the whole-second wall clock and the
// wait that serves the sweep thread's events (the meter poll among them). Tests put a virtual
// clock in its place.
class SweepClock {
public:
    virtual ~SweepClock() = default;
    // Holds the sweep for `ms`, no events served meanwhile. False when a stop ended it early.
    virtual bool sleep(int ms, const StopFlag &stop) = 0;
    // Wall-clock seconds since the epoch.
    virtual qint64 wholeSeconds() = 0;
    // Milliseconds of a clock that never goes back, for the time a call took.
    virtual qint64 monotonicMs() = 0;
    // Serves the sweep thread's events until the next whole second starts or a stop comes.
    virtual void serveEventsUntilNextSecond(const StopFlag &stop) = 0;
};

// The real clock of the station.
class WallClock : public SweepClock {
public:
    bool sleep(int ms, const StopFlag &stop) override;
    qint64 wholeSeconds() override;
    qint64 monotonicMs() override;
    void serveEventsUntilNextSecond(const StopFlag &stop) override;
};

} // namespace tarvo
