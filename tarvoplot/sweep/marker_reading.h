#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QString>
#include <optional>

namespace tarvo {

// What a marker at one frequency reads off a sweep: R and X interpolated linearly between the
// two measured points around it, and what follows from them against 50 ohms.
struct MarkerReading {
    double mhz = 0;
    double r = 0;        // ohms
    double x = 0;        // ohms, + inductive, - capacitive
    double z = 0;        // |Z|, ohms
    double phaseDeg = 0; // degrees
    double swr = 0;      // from |Γ|
    double returnLossDb = 0;
    double q = 0; // |X| / R; infinite for R = 0
    // The series element X amounts to at this frequency: L in µH for X > 0, C in pF for X < 0.
    std::optional<double> inductanceUh;
    std::optional<double> capacitancePf;
};

// Nothing when the frequency lies outside the measured points (no extrapolation).
std::optional<MarkerReading> ReadMarker(const SweepDataSet &data, double mhz);

// "Marker 14.200 MHz: R 52.1, X 8.3 ohm, SWR 1.18, RL 21.6 dB, Q 0.16, L 0.093 uH"
QString MarkerLine(const MarkerReading &reading);

} // namespace tarvo
