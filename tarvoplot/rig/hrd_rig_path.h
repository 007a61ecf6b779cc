#pragma once

#include "tarvoplot/sweep/rig_path.h"

namespace tarvo {

class frmMain;

// HRD reached through Text8's DDE link, opened afresh at every sweep and left open after it.
// A frequency or mode command HRD does not take is ignored; a transmit or receive it does not
// take ends the sweep with "HRD not running.".
class HrdRigPath : public RigPath {
public:
    explicit HrdRigPath(frmMain &window) : m_window(window) {}

    PathTimings timings() const override { return {2, 10, 500, 0}; }
    bool Prepare() override;
    bool SetFreqMode(double tunedMHz) override;
    bool Transmit() override { return HRDTransmit(); }
    bool Receive() override { return HRDReceive(); }
    void Unkey() override { HRDReceive(); }
    void Finish() override {}
    bool failureEndsSweep() const override { return true; }
    QString failureMessage() const override;

    void HRDSetFreqMode();
    bool HRDTransmit();
    bool HRDReceive();

private:
    bool execute(const QString &command);
    frmMain &m_window;
};

} // namespace tarvo
