#pragma once

#include "platform/hamlib/hamlib_radio.h"
#include "tarvoplot/sweep/rig_path.h"

#include <optional>

namespace tarvo {

class SweepEngine;
class PortMap;

// The Hamlib mode for the XMIT Mode list: CW, AM, and FSK as RTTY. Other indexes: none.
std::optional<HamlibMode> HamlibXmitMode(int xmitModeIndex);

// The device or endpoint Hamlib opens for a stored port text: a port-map name ("Com02",
// "Com09 ") goes through the port map; a device path or host:port is used as it stands.
QString HamlibPortPath(const QString &portText, const PortMap &portMap);

// Any radio Hamlib knows, with the model and port chosen in Setup mode and the speed of the
// Rig Baud Rate box. The rig opens at the start of a sweep and closes at its end, whatever way
// the sweep ends. Per point: frequency in whole Hz, mode, key, unkey, with the waits of the
// radio-port path. A rig that cannot be opened, or a call that fails mid-sweep, ends the sweep
// with one message naming the rig, the port and Hamlib's reason (the engine sends the unkey).
class HamlibRigPath : public RigPath {
public:
    explicit HamlibRigPath(SweepEngine &engine) : m_engine(engine) {}
    ~HamlibRigPath() override;

    PathTimings timings() const override { return {2, 0, 500, 200}; }
    bool Prepare() override;
    bool SetFreqMode(double tunedMHz) override;
    bool Transmit() override;
    bool Receive() override;
    void Unkey() override;
    TransmitReading ReadTransmitState() override;
    void Finish() override;
    bool mayHaveKeyed() const override { return m_wrongRadio; }
    bool failureEndsSweep() const override { return true; }
    QString failureMessage() const override { return m_failure; }

private:
    bool check(bool ok, const QString &error);
    // Sets PTT and reads it back where the backend can tell.
    bool keyAndConfirm(bool transmit);

    SweepEngine &m_engine;
    HamlibRadio m_radio;
    HamlibMode m_mode = HamlibMode::CW;
    QString m_port;
    QString m_portLabel;
    QString m_failure;
    // The radio answered as another one: the backend's own queries may have keyed it.
    bool m_wrongRadio = false;
};

} // namespace tarvo
