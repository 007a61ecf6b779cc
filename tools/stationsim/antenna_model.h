#pragma once

namespace tarvo::stationsim {

// An impedance seen at the antenna feed point.
struct Impedance {
    double resistance = 0; // ohms
    double reactance = 0;  // ohms, negative when capacitive

    double magnitude() const;
    double phaseDegrees() const;
    // |Γ| and SWR against a real reference impedance, 50 Ω unless told otherwise.
    double reflectionMagnitude(double referenceOhms = 50.0) const;
    double swr(double referenceOhms = 50.0) const;
};

// A half-wave dipole near its first resonance, modelled as a series RLC circuit: resistive at
// resonance, capacitive below it, inductive above it. Good enough for a plausible SWR dip.
class AntennaModel {
public:
    struct Parameters {
        double resonanceMHz = 14.15;  // cut a little long, as dipoles often are
        double resistanceOhms = 57.0; // radiation plus loss resistance at resonance
        double q = 12.0;              // sets how fast the reactance grows off resonance
    };

    AntennaModel() = default;
    explicit AntennaModel(const Parameters &parameters) : m_parameters(parameters) {}

    const Parameters &parameters() const { return m_parameters; }

    // The feed-point impedance at any frequency. At zero, negative or non-finite frequencies the
    // series capacitor is an open circuit: the reactance is minus infinity.
    Impedance impedanceAt(double frequencyMHz) const;

private:
    Parameters m_parameters;
};

} // namespace tarvo::stationsim
