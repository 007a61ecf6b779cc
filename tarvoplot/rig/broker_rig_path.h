#pragma once

#include "tarvoplot/sweep/rig_path.h"

#include <QString>

namespace qelbridge {
class QelManHandle;
}

namespace tarvo {

class frmMain;

// The transceiver through the broker: a new connector per sweep, the shared rig object read
// afresh before each group of calls, SetMode / SetFreq / SetPTT. The one thing read back is
// the key the rig-control program reports; no event is subscribed. A broker that cannot be reached
// or a call that fails ends the sweep with a message instead of leaving it waiting.
class BrokerRigPath : public RigPath {
public:
    explicit BrokerRigPath(frmMain &window) : m_window(window) {}

    PathTimings timings() const override { return {1, 10, 200, 50}; }
    bool Prepare() override;
    bool SetFreqMode(double tunedMHz) override;
    bool Transmit() override;
    bool Receive() override;
    void Unkey() override;
    void Finish() override {}
    bool failureEndsSweep() const override { return true; }
    QString failureMessage() const override;

private:
    // BrokerRig = BrokerLink.QelMan, replacing (and so releasing) the previous reference.
    qelbridge::QelManHandle *readRig();
    bool keyLine(int ptt);

    frmMain &m_window;
    QString m_failure;
};

} // namespace tarvo
