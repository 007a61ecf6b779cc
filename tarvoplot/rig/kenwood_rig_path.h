#pragma once

#include "tarvoplot/sweep/rig_path.h"

namespace tarvo {

class frmMain;

// A Kenwood-protocol or K2 radio on the rig serial port MSComm2. The adapter only writes; a
// failing write is skipped and the sweep goes on. The port opens at the start of a sweep and
// closes at its end.
class KenwoodRigPath : public RigPath {
public:
    explicit KenwoodRigPath(frmMain &window) : m_window(window) {}

    PathTimings timings() const override { return {2, 0, 500, 200}; }
    bool Prepare() override;
    bool SetFreqMode(double tunedMHz) override;
    bool Transmit() override;
    bool Receive() override;
    // "RX;" on both radios: the K2's "SW20;" toggles and would key a radio that is not keyed.
    void Unkey() override;
    void Finish() override;

private:
    bool write(const QByteArray &command);
    frmMain &m_window;
};

} // namespace tarvo
