#pragma once

#include "tarvoplot/sweep/rig_path.h"

namespace tarvo {

class frmMain;

// Commander reached through Text8's DDE link. The link is opened afresh at every sweep and
// left open after it. A command Commander fails to take does not stop the sweep: only a link
// that cannot be opened does.
class CommanderRigPath : public RigPath {
public:
    explicit CommanderRigPath(frmMain &window) : m_window(window) {}

    PathTimings timings() const override { return {2, 10, 400, 0}; }
    bool Prepare() override;
    bool SetFreqMode(double tunedMHz) override;
    bool Transmit() override;
    bool Receive() override;
    void Unkey() override { SetReceive(); }
    void Finish() override {}

    // The commands on the link; false when Commander did not take it.
    void UpdateXCVRFreqMode(const QString &theFreq, const QString &theMode);
    bool SetTransmit();
    bool SetReceive();

private:
    bool execute(const QString &command);
    frmMain &m_window;
};

} // namespace tarvo
