/*
 * Derives the values of a comparison point from its impedance, and tells when a loaded sweep
 * misses the frequencies on the chart. The two jobs share the ReferencePoint type but no state.
 */
#include "tarvoplot/compare/reference_sweep.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace tarvo {

namespace {
constexpr double SystemImpedance = 50.0;
constexpr double MatchedReturnLoss = 50.0; // what the meter shows for rho 0
} // namespace

SweepFileRead SweepFileFailure(int line, const QString &message) {
    SweepFileRead read;
    read.error = SweepFileError{line, message};
    return read;
}

ReferencePoint ReferencePointFromImpedance(double mhz, double r, double x) {
    ReferencePoint p;
    p.mhz = mhz;
    p.r = r;
    p.x = x;
    // An impedance says nothing about power, so it stays unknown.
    p.power = std::numeric_limits<double>::quiet_NaN();
    const std::complex<double> z(r, x);
    p.z = std::abs(z);
    p.phase = std::atan2(x, r) * 180.0 / std::numbers::pi;
    p.rho = std::abs((z - SystemImpedance) / (z + SystemImpedance));
    // For 100 + j0 ohms rho is 50 / 150 = 0.333, so the SWR is 2 and the return loss 9.54 dB. At
    // rho 1 the quotient would divide by zero, and above 1 it would turn negative.
    p.swr = p.rho < 1 ? (1 + p.rho) / (1 - p.rho) : std::numeric_limits<double>::infinity();
    p.returnLoss = p.rho > 0 ? -20.0 * std::log10(p.rho) : MatchedReturnLoss;
    return p;
}

} // namespace tarvo

namespace tarvo {

std::optional<QString> OutsideRangeNote(const ReferenceSweep &reference, double lowMhz,
                                        double highMhz) {
    if (reference.points.empty())
        return std::nullopt;
    double first = reference.points.front().mhz;
    double last = first;
    // The points may be in any order, as the CSV reader does not check that frequencies rise, so
    // the first and last entries are not enough.
    for (const ReferencePoint &p : reference.points) {
        first = std::min(first, p.mhz);
        last = std::max(last, p.mhz);
    }
    // A file whose points lie either side of the range still draws its line across it.
    if (last >= lowMhz && first <= highMhz)
        return std::nullopt;
    auto mhz = [](double v) { return QString::number(v, 'f', 3); };
    return QStringLiteral("No point of %1 lies in the sweep's range, %2 to %3 MHz: the file runs "
                          "from %4 to %5 MHz. The graphs show it once the range covers it.")
        .arg(reference.name, mhz(lowMhz), mhz(highMhz), mhz(first), mhz(last));
}

} // namespace tarvo
