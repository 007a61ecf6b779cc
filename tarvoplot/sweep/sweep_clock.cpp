#include "tarvoplot/sweep/sweep_clock.h"

#include <QDateTime>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace tarvo {

void WallClock::sleep(int ms) {
    QThread::msleep(static_cast<unsigned long>(ms));
}

qint64 WallClock::wholeSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

void WallClock::processEventsUntilNextSecond() {
    // Sleep in the event loop rather than spin: clicks and the meter poll still run, and the
    // loop wakes when the second turns over (or when a handler asks it to stop early).
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const int remaining = static_cast<int>(1000 - now % 1000) + 1;
    QEventLoop loop;
    QTimer::singleShot(remaining, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace tarvo
