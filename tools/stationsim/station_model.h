#pragma once

#include "tools/stationsim/antenna_model.h"
#include "tools/stationsim/meter_reading.h"

namespace tarvo::stationsim {

// The station behind the simulated instruments: a transmitter tuned to one frequency, keyed
// or not, feeding the antenna model. The meter reads it; the simulated radio tunes and keys it.
class StationModel {
public:
    StationModel() = default;
    explicit StationModel(const AntennaModel &antenna) : m_antenna(antenna) {}

    const AntennaModel &antenna() const { return m_antenna; }

    double frequencyMHz() const { return m_frequencyMHz; }
    void setFrequencyMHz(double mhz) { m_frequencyMHz = mhz; }

    double carrierWatts() const { return m_carrierWatts; }
    void setCarrierWatts(double watts) { m_carrierWatts = watts; }

    // The transmitter's key line, as the radio's commands leave it.
    bool isKeyed() const { return m_keyed; }
    void setKeyed(bool keyed) { m_keyed = keyed; }

    // A carrier that flows whatever the key line says, for using the meter without a radio.
    bool isCarrierAlwaysOn() const { return m_carrierAlwaysOn; }
    void setCarrierAlwaysOn(bool on) { m_carrierAlwaysOn = on; }

    bool isCarrierOn() const { return m_keyed || m_carrierAlwaysOn; }

    // The meter sees the antenna only while a carrier flows: with the carrier off, or on with
    // no power, every reading is zero, as a real vector wattmeter has nothing to measure then.
    MeterReading meterReading() const;

private:
    AntennaModel m_antenna;
    double m_frequencyMHz = 14.2;
    double m_carrierWatts = 10.0;
    bool m_keyed = false;
    bool m_carrierAlwaysOn = false;
};

} // namespace tarvo::stationsim
