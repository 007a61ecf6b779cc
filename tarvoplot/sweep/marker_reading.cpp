/*
 * Reads a finished or partial sweep at a frequency that need not be one of its points. The nearest
 * measured points on either side give R and X by linear interpolation, and the other figures are
 * computed from that one impedance rather than interpolated themselves. The result then goes to
 * MarkerLine as plain numbers, with infinity where a ratio has no finite value.
 */
#include "tarvoplot/sweep/marker_reading.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace tarvo {

namespace {
constexpr double ReferenceOhms = 50.0;
} // namespace

std::optional<MarkerReading> ReadMarker(const SweepDataSet &data, double mhz) {
    // The measured points around the frequency, by their nominal frequencies.
    int below = 0, above = 0;
    // Points count from 1, which leaves 0 free to mean that none has been found.
    for (int i = 1; i <= data.PointCount; ++i) {
        // Skipping unmeasured points means a marker beside one is interpolated across the gap.
        if (data.Outcome(i) != PointOutcome::Measured)
            continue;
        const double f = data.PointFrequency(i);
        // The tolerance lets a marker that sits on a point take it as both neighbours despite
        // rounding; t is then 0.
        if (f <= mhz + 1e-9 && (below == 0 || f > data.PointFrequency(below)))
            below = i;
        if (f >= mhz - 1e-9 && (above == 0 || f < data.PointFrequency(above)))
            above = i;
    }
    if (below == 0 || above == 0)
        return std::nullopt;
    const double f0 = data.PointFrequency(below), f1 = data.PointFrequency(above);
    // With points at 14.0 and 14.2 MHz, a marker at 14.05 gives t = 0.25. Equal frequencies would
    // divide by zero.
    const double t = f1 > f0 ? (mhz - f0) / (f1 - f0) : 0.0;
    MarkerReading m;
    m.mhz = mhz;
    m.r = data.Resistance[size_t(below)] +
          t * (data.Resistance[size_t(above)] - data.Resistance[size_t(below)]);
    m.x = data.Reactance[size_t(below)] +
          t * (data.Reactance[size_t(above)] - data.Reactance[size_t(below)]);
    const std::complex<double> z(m.r, m.x);
    m.z = std::abs(z);
    m.phaseDeg = std::atan2(m.x, m.r) * 180.0 / std::numbers::pi;
    // For 100 ohms resistive this is 50 / 150, or 1/3, giving SWR 2 and a return loss of about 9.5
    // dB.
    const double gamma = std::abs((z - ReferenceOhms) / (z + ReferenceOhms));
    m.swr = gamma < 1 ? (1 + gamma) / (1 - gamma) : std::numeric_limits<double>::infinity();
    m.returnLossDb =
        gamma > 0 ? -20.0 * std::log10(gamma) : std::numeric_limits<double>::infinity();
    m.q = m.r > 0 ? std::fabs(m.x) / m.r : std::numeric_limits<double>::infinity();
    // Below a micro-ohm X is the rounding of the interpolation: no series element.
    constexpr double NoReactanceOhms = 1e-6;
    const double omega = 2 * std::numbers::pi * mhz * 1e6;
    // At 10 MHz an X of -50 ohms gives about 318.3 pF.
    if (m.x > NoReactanceOhms)
        m.inductanceUh = m.x / omega * 1e6;
    else if (m.x < -NoReactanceOhms)
        m.capacitancePf = -1.0 / (omega * m.x) * 1e12;
    return m;
}

QString MarkerLine(const MarkerReading &m) {
    // A perfect match has no finite return loss, a pure reactance no finite SWR or Q.
    auto number = [](double v, int decimals) {
        return std::isfinite(v) ? QString::number(v, 'f', decimals) : QStringLiteral("inf");
    };
    QString line = QStringLiteral("Marker %1 MHz: R %2, X %3 ohm, SWR %4, RL %5 dB, Q %6")
                       .arg(number(m.mhz, 3), number(m.r, 1), number(m.x, 1), number(m.swr, 2),
                            number(m.returnLossDb, 1), number(m.q, 2));
    if (m.inductanceUh)
        line += QStringLiteral(", L %1 uH").arg(*m.inductanceUh, 0, 'f', 3);
    else if (m.capacitancePf)
        line += QStringLiteral(", C %1 pF").arg(*m.capacitancePf, 0, 'f', 1);
    return line;
}

} // namespace tarvo
