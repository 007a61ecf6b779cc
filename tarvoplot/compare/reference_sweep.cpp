#include "tarvoplot/compare/reference_sweep.h"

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
    p.power = std::numeric_limits<double>::quiet_NaN();
    const std::complex<double> z(r, x);
    p.z = std::abs(z);
    p.phase = std::atan2(x, r) * 180.0 / std::numbers::pi;
    p.rho = std::abs((z - SystemImpedance) / (z + SystemImpedance));
    p.swr = p.rho < 1 ? (1 + p.rho) / (1 - p.rho) : std::numeric_limits<double>::infinity();
    p.returnLoss = p.rho > 0 ? -20.0 * std::log10(p.rho) : MatchedReturnLoss;
    return p;
}

} // namespace tarvo
