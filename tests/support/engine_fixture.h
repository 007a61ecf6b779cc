#pragma once

#include "support/pty_meter.h"
#include "support/virtual_clock.h"
#include "tarvoplot/sweep/sweep_engine.h"

#include <QTemporaryDir>
#include <memory>

// A sweep engine on the test's own thread, its meter a pseudo-terminal, its time virtual. What
// it says and shows lands in plain lists, so a test reads the whole story of a sweep.
struct EngineFixture {
    QTemporaryDir dir;
    PtyMeter meter;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::unique_ptr<tarvo::SweepEngine> engine;
    tarvo::SweepDataSet data;
    QStringList messages;
    QList<bool> carrier; // every carrierChanged, in order
    QList<tarvo::PointOutcome> outcomes;

    // Starts the meter (answering `reply` to every command) and the engine with `settings`;
    // false when the meter port did not open.
    bool start(const tarvo::StationSettings &settings, const QByteArray &reply);
    // Runs one sweep over the range through `path`, or through the path the settings name.
    tarvo::SweepResult run(tarvo::RigPath &path, double start, double stop, double step);
    tarvo::SweepResult run(double start, double stop, double step);
};
