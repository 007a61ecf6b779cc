#include "tarvoplot/sweep/engine_thread.h"

namespace tarvo {

EngineThread::EngineThread(QString configDir, std::shared_ptr<SweepClock> clock)
    : m_engine(new SweepEngine(std::move(configDir), std::move(clock))) {
    m_thread.setObjectName(QStringLiteral("tarvo-engine"));
    m_thread.engine = m_engine;
    m_engine->moveToThread(&m_thread);
    m_thread.start();
}

EngineThread::~EngineThread() {
    // The sweep (if any) ends unkeyed at once; its last bounded call may still run. The thread's
    // event loop ends when the sweep has returned to it.
    m_engine->requestStop();
    m_thread.quit();
    m_thread.wait();
}

void EngineThread::Thread::run() {
    exec();
    delete engine;
}

void EngineThread::post(std::function<void(SweepEngine &)> work) {
    QMetaObject::invokeMethod(
        m_engine, [engine = m_engine, work = std::move(work)] { work(*engine); },
        Qt::QueuedConnection);
}

} // namespace tarvo
