#pragma once

namespace tarvo::stationsim {

// What the wattmeter measures at one moment, before it is written into a reply.
struct MeterReading {
    double powerWatts = 0;
    double impedanceOhms = 0; // |Z|
    double phaseDegrees = 0;
    double resistanceOhms = 0;
    double reactanceOhms = 0;
    double powerLevelDbm = 0;
    double swr = 0;
};

} // namespace tarvo::stationsim
