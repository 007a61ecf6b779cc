#pragma once

#include "tarvoplot/sweep/rig_path.h"

#include <QByteArray>

namespace tarvo {

class SweepEngine;

// A Kenwood-protocol or K2 radio on the rig serial port MSComm2. The port opens at the start of
// a sweep and closes at its end. A write that fails (the port vanished, the adapter was pulled)
// ends the sweep with a message naming the port. The K2 keys and unkeys with the same toggle,
// so it is brought to receive with "RX;" before its first point; both radios are asked "IF;" at
// the end, whose answer says whether they are still transmitting.
class KenwoodRigPath : public RigPath {
public:
    explicit KenwoodRigPath(SweepEngine &engine) : m_engine(engine) {}

    PathTimings timings() const override { return {2, 0, 500, 200}; }
    bool Prepare() override;
    bool StartUnkeyed() override;
    bool SetFreqMode(double tunedMHz) override;
    bool Transmit() override;
    bool Receive() override;
    // "RX;" on both radios: the K2's "SW20;" toggles and would key a radio that is not keyed.
    void Unkey() override;
    TransmitReading ReadTransmitState() override;
    void Finish() override;
    bool failureEndsSweep() const override { return true; }
    QString failureMessage() const override { return m_failure; }

private:
    bool write(const QByteArray &command);
    QString portLabel() const;
    SweepEngine &m_engine;
    QString m_controlProgram;
    QString m_failure;
    QString m_device; // the rig port's device when the sweep opened it
};

// The transmit flag of a Kenwood or K2 answer to "IF;" found in `received`: the last complete
// "IF...;" line of at least the 28 characters before the flag. Nothing when there is none.
std::optional<bool> KenwoodTransmitFlag(const QByteArray &received);

} // namespace tarvo
