/*
 * Computes a series-resonant antenna's impedance at a frequency, and from it the magnitude, phase,
 * reflection and SWR, with infinite values standing for an open circuit.
 */
#include "tools/stationsim/antenna_model.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace tarvo::stationsim {

double Impedance::magnitude() const {
    return std::hypot(resistance, reactance);
}

double Impedance::phaseDegrees() const {
    return std::atan2(reactance, resistance) * 180.0 / std::numbers::pi;
}

double Impedance::reflectionMagnitude(double referenceOhms) const {
    // Infinity over infinity would give NaN; an open circuit reflects everything.
    if (std::isinf(reactance) || std::isinf(resistance))
        return 1.0;
    const double x2 = reactance * reactance;
    const double num = (resistance - referenceOhms) * (resistance - referenceOhms) + x2;
    const double den = (resistance + referenceOhms) * (resistance + referenceOhms) + x2;
    return den > 0 ? std::sqrt(num / den) : 1.0;
}

double Impedance::swr(double referenceOhms) const {
    const double rho = reflectionMagnitude(referenceOhms);
    // Total reflection would divide by zero; negated, the test catches NaN too.
    if (!(rho < 1.0))
        return std::numeric_limits<double>::infinity();
    return (1.0 + rho) / (1.0 - rho);
}

Impedance AntennaModel::impedanceAt(double frequencyMHz) const {
    const Parameters &p = m_parameters;
    if (!(frequencyMHz > 0) || std::isinf(frequencyMHz))
        return {p.resistanceOhms, -std::numeric_limits<double>::infinity()};
    // X = ωL − 1/(ωC) written with Q = ω0·L/R, which keeps the numbers in MHz.
    const double ratio = frequencyMHz / p.resonanceMHz;
    // With the defaults, 14.2 MHz gives 684 × 0.00705, about +4.8 Ω.
    return {p.resistanceOhms, p.resistanceOhms * p.q * (ratio - 1.0 / ratio)};
}

} // namespace tarvo::stationsim
