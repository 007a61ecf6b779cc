#pragma once

#include "tarvoplot/sweep/sweep_engine.h"

#include <QTimer>

// Runs `f` on the engine's own thread (where its ports and its poll live) and waits for it.
template <class F> auto OnEngine(tarvo::SweepEngine &engine, F f) {
    decltype(f()) result{};
    QMetaObject::invokeMethod(
        &engine, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

inline bool PollRunning(tarvo::SweepEngine &engine) {
    return OnEngine(engine, [&engine] { return engine.Timer1->isActive(); });
}

inline void StopPoll(tarvo::SweepEngine &engine) {
    OnEngine(engine, [&engine] {
        engine.Timer1->stop();
        return 0;
    });
}
