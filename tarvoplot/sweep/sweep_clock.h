#pragma once

#include <QtGlobal>

namespace tarvo {

// The sweep's sense of time: blocking pauses, the whole-second wall clock and the wait that lets
// the window handle events. Tests put a virtual clock in its place.
class SweepClock {
public:
    virtual ~SweepClock() = default;
    // Blocks the thread; no event is handled meanwhile.
    virtual void sleep(int ms) = 0;
    // Wall-clock seconds since the epoch.
    virtual qint64 wholeSeconds() = 0;
    // Lets the window handle events for at most until the next whole second starts.
    virtual void processEventsUntilNextSecond() = 0;
};

// The real clock of the station.
class WallClock : public SweepClock {
public:
    void sleep(int ms) override;
    qint64 wholeSeconds() override;
    void processEventsUntilNextSecond() override;
};

} // namespace tarvo
