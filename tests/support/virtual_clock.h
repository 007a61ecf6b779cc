#pragma once

#include "tarvoplot/sweep/sweep_clock.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <functional>

// A clock that moves only when the program waits, so a sweep of several seconds per point runs
// in milliseconds. Each wait is logged; `onEvents` runs where the window would handle events,
// which is where a user's click can land in the middle of a sweep.
class VirtualClock : public tarvo::SweepClock {
public:
    QStringList *log = nullptr;
    std::function<void()> onEvents;
    qint64 nowMs = 1'000'500; // half a second into a second, as a real start would be
    int realSleepCapMs = 60;  // long enough for a pseudo-terminal meter to answer

    void sleep(int ms) override {
        if (log)
            *log << QStringLiteral("sleep %1").arg(ms);
        nowMs += ms;
        QThread::msleep(static_cast<unsigned long>(std::min(ms, realSleepCapMs)));
    }
    qint64 wholeSeconds() override { return nowMs / 1000; }
    void processEventsUntilNextSecond() override {
        if (log)
            *log << QStringLiteral("events");
        QCoreApplication::processEvents();
        if (onEvents)
            onEvents();
        nowMs = (nowMs / 1000 + 1) * 1000;
    }
};
