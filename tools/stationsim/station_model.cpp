/*
 * Derives the meter's values from the carrier power and the antenna's impedance at the tuned
 * frequency.
 */
#include "tools/stationsim/station_model.h"

#include <cmath>

namespace tarvo::stationsim {

MeterReading StationModel::meterReading() const {
    MeterReading reading;
    // Written as a negation so that a NaN power also yields the default reading.
    if (!isCarrierOn() || !(m_carrierWatts > 0))
        return reading;
    const Impedance z = m_antenna.impedanceAt(m_frequencyMHz);
    // The meter sits at the transmitter and reports forward power.
    reading.powerWatts = m_carrierWatts;
    // Watts become milliwatts first: 10 W is 10000 mW, or 40 dBm.
    reading.powerLevelDbm = 10.0 * std::log10(m_carrierWatts * 1000.0);
    reading.impedanceOhms = z.magnitude();
    reading.phaseDegrees = z.phaseDegrees();
    reading.resistanceOhms = z.resistance;
    reading.reactanceOhms = z.reactance;
    reading.swr = z.swr();
    return reading;
}

} // namespace tarvo::stationsim
