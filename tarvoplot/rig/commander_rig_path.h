#pragma once

#include "tarvoplot/sweep/rig_path.h"

namespace tarvo {

class SweepEngine;

// Commander reached through Text8's DDE link. The link is opened afresh at every sweep and
// left open after it. A command Commander fails to take does not stop the sweep (only a link
// that cannot be opened does), but a refused key or unkey is remembered and said when the
// carrier cannot be confirmed off.
class CommanderRigPath : public RigPath {
public:
    explicit CommanderRigPath(SweepEngine &engine) : m_engine(engine) {}

    PathTimings timings() const override { return {2, 10, 400, 0}; }
    bool Prepare() override;
    bool SetFreqMode(double tunedMHz) override;
    bool Transmit() override;
    bool Receive() override;
    void Unkey() override { SetReceive(); }
    void Finish() override {}
    QString failureMessage() const override { return m_failure; }

    // The commands on the link; false when Commander did not take it.
    void UpdateXCVRFreqMode(const QString &theFreq, const QString &theMode);
    bool SetTransmit();
    bool SetReceive();

private:
    bool execute(const QString &command);
    SweepEngine &m_engine;
    QString m_failure;
};

} // namespace tarvo
