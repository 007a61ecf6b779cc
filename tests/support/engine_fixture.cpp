/*
 * Sets up a sweep engine against a scripted meter and gathers its signals into lists and a data
 * set. start() has to succeed before either run(), because it creates the engine they use; the
 * lists keep growing from one run to the next.
 */
#include "support/engine_fixture.h"

#include <QTimer>

using namespace tarvo;

bool EngineFixture::start(const StationSettings &settings, const QByteArray &reply) {
    if (!meter.start(dir.path(), settings.meterPort))
        return false;
    meter.setFallbackReply(reply);
    engine = std::make_unique<SweepEngine>(dir.path(), clock);
    engine->setSettings(settings);
    QObject::connect(engine.get(), &SweepEngine::message,
                     [this](const QString &text) { messages << text; });
    QObject::connect(engine.get(), &SweepEngine::carrierChanged,
                     [this](bool on) { carrier << on; });
    // The lambda has no context object, so it runs directly in the emitting thread and holds this
    // fixture's address.
    QObject::connect(engine.get(), &SweepEngine::pointDone,
                     [this](int index, PointOutcome outcome, const MeterValues &values) {
                         outcomes << outcome;
                         data.StoreOutcome(index, outcome, values);
                     });
    return engine->openMeterPort();
}

SweepResult EngineFixture::run(RigPath &path, double start, double stop, double step) {
    data.SetRange(start, stop, step);
    engine->clearStopRequest();
    return engine->runSweepWith(path, data);
}

SweepResult EngineFixture::run(double start, double stop, double step) {
    data.SetRange(start, stop, step);
    engine->clearStopRequest();
    return engine->runSweep(data);
}
