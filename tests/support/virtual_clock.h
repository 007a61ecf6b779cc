#pragma once

#include "tarvoplot/sweep/sweep_clock.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <functional>

// A clock that moves only when the sweep waits, so a sweep of several seconds per point runs
// in milliseconds. Each wait is logged; `onEvents` runs where the sweep serves events (the
// sample wait), which is where a Stop or a window closing lands in the middle of a sweep.
// Time is virtual; the real pauses are capped, long enough for a pseudo-terminal to answer.
class VirtualClock : public tarvo::SweepClock {
public:
    QStringList *log = nullptr;
    std::function<void()> onEvents;
    qint64 nowMs = 1'000'500; // half a second into a second, as a real start would be
    int realSleepCapMs = 60;

    bool sleep(int ms, const tarvo::StopFlag &stop) override {
        if (log)
            *log << QStringLiteral("sleep %1").arg(ms);
        nowMs += ms;
        return stop.waitFor(std::min(ms, realSleepCapMs)) && !stop.isSet();
    }
    qint64 wholeSeconds() override { return nowMs / 1000; }
    qint64 monotonicMs() override { return nowMs; }
    void serveEventsUntilNextSecond(const tarvo::StopFlag &) override {
        if (log)
            *log << QStringLiteral("events");
        QCoreApplication::processEvents();
        if (onEvents)
            onEvents();
        nowMs = (nowMs / 1000 + 1) * 1000;
    }
};
