#pragma once

#include "tarvoplot/sweep/rig_path.h"

namespace tarvo {

class frmMain;

// Commander reached through Text8's DDE link. The link is opened afresh at every sweep and
// left open after it. Commander acts on its execute strings on its own time, so a command it
// fails to take is not the sweep's concern: only a link that cannot be opened stops the sweep.
class CommanderRigPath : public RigPath {
public:
    explicit CommanderRigPath(frmMain &window) : m_window(window) {}

    PathTimings timings() const override { return {2, 10, 400, 0}; }
    bool Prepare() override;
    bool SetFreqMode(double tunedMHz) override;
    bool Transmit() override;
    bool Receive() override;
    void Finish() override {}

    // The commands on the link; a failed execute is ignored.
    void UpdateXCVRFreqMode(const QString &theFreq, const QString &theMode);
    void SetTransmit();
    void SetReceive();

private:
    void execute(const QString &command);
    frmMain &m_window;
};

} // namespace tarvo
