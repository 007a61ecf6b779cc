#pragma once

#include "tarvoplot/sweep/sweep_engine.h"

#include <QThread>
#include <functional>

namespace tarvo {

// Runs a SweepEngine on a thread of its own, so that the radio's and the meter's waits never
// hold the thread that owns the window (or, in batch, that sees the signals). Calls are posted
// to the engine's thread; the engine's signals reach the owner's thread queued.
class EngineThread {
public:
    EngineThread(QString configDir, std::shared_ptr<SweepClock> clock);
    // Stops a running sweep and waits for the carrier to go off and the ports to close. Every
    // call the engine is in is bounded, so this is too.
    ~EngineThread();
    EngineThread(const EngineThread &) = delete;
    EngineThread &operator=(const EngineThread &) = delete;

    // The engine, for connecting its signals and for the calls that any thread may make.
    SweepEngine &engine() { return *m_engine; }
    // Runs `work` on the engine's thread, after whatever it is doing now.
    void post(std::function<void(SweepEngine &)> work);

private:
    // Runs the engine's events, then deletes the engine on its own thread once they end, so its
    // ports, timer and links go where they were used and never under a running sweep.
    class Thread : public QThread {
    public:
        SweepEngine *engine = nullptr;

    protected:
        void run() override;
    };
    Thread m_thread;
    SweepEngine *m_engine;
};

} // namespace tarvo
