#pragma once

#include "tools/stationsim/antenna_model.h"
#include "tools/stationsim/meter_reading.h"

namespace tarvo::stationsim {

// The station behind the simulated instruments: a transmitter tuned to one frequency, keyed
// or not, feeding the antenna model. The meter reads it; a simulated radio will tune and key it.
class StationModel {
public:
    StationModel() = default;
    explicit StationModel(const AntennaModel &antenna) : m_antenna(antenna) {}

    const AntennaModel &antenna() const { return m_antenna; }

    double frequencyMHz() const { return m_frequencyMHz; }
    void setFrequencyMHz(double mhz) { m_frequencyMHz = mhz; }

    double carrierWatts() const { return m_carrierWatts; }
    void setCarrierWatts(double watts) { m_carrierWatts = watts; }

    bool isKeyed() const { return m_keyed; }
    void setKeyed(bool keyed) { m_keyed = keyed; }

    // The meter sees the antenna only while a carrier flows: unkeyed, or keyed with no power,
    // every reading is zero, as a real vector wattmeter has nothing to measure then.
    MeterReading meterReading() const;

private:
    AntennaModel m_antenna;
    double m_frequencyMHz = 14.2;
    double m_carrierWatts = 10.0;
    bool m_keyed = false;
};

} // namespace tarvo::stationsim
