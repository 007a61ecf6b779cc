#pragma once

#include "tarvoplot/sweep/rig_path.h"

namespace tarvo {

class SweepEngine;

// HRD reached through Text8's DDE link, opened afresh at every sweep and left open after it.
// A frequency or mode command HRD does not take is ignored; a transmit or receive it does not
// take ends the sweep: "HRD not running." when HRD has gone, otherwise what it refused.
class HrdRigPath : public RigPath {
public:
    explicit HrdRigPath(SweepEngine &engine) : m_engine(engine) {}

    PathTimings timings() const override { return {2, 10, 500, 0}; }
    bool Prepare() override;
    bool SetFreqMode(double tunedMHz) override;
    bool Transmit() override { return HRDTransmit(); }
    bool Receive() override { return HRDReceive(); }
    void Unkey() override { HRDReceive(); }
    void Finish() override {}
    bool failureEndsSweep() const override { return true; }
    QString failureMessage() const override { return m_failure; }

    void HRDSetFreqMode();
    bool HRDTransmit();
    bool HRDReceive();

private:
    bool execute(const QString &command);
    SweepEngine &m_engine;
    QString m_failure;
};

} // namespace tarvo
