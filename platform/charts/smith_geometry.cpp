#include "platform/charts/smith_geometry.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace tarvo {

std::optional<QPointF> ReflectionCoefficient(double r, double x) {
    const std::complex<double> z(r, x);
    const std::complex<double> denominator = z + 1.0;
    if (std::norm(denominator) == 0)
        return std::nullopt;
    const std::complex<double> gamma = (z - 1.0) / denominator;
    if (!std::isfinite(gamma.real()) || !std::isfinite(gamma.imag()))
        return std::nullopt;
    return QPointF(gamma.real(), gamma.imag());
}

namespace {

QPainterPath buildGrid() {
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), 1, 1);
    for (double r : GridResistances) {
        // Circle through Γ = 1 with centre r / (r + 1) on the real axis.
        const double radius = 1 / (r + 1);
        path.addEllipse(QPointF(r / (r + 1), 0), radius, radius);
    }
    // Arcs of constant reactance from the rim (r = 0) to Γ = 1 (r infinite), sampled along
    // r = tan(θ) so that the points spread evenly along the arc.
    constexpr int Samples = 64;
    for (double magnitude : GridReactances) {
        for (double x : {magnitude, -magnitude}) {
            for (int i = 0; i < Samples; ++i) {
                const double theta = (std::numbers::pi / 2) * i / Samples;
                const QPointF g = *ReflectionCoefficient(std::tan(theta), x);
                if (i == 0)
                    path.moveTo(g);
                else
                    path.lineTo(g);
            }
            path.lineTo(1, 0);
        }
    }
    path.moveTo(-1, 0);
    path.lineTo(1, 0);
    return path;
}

} // namespace

const QPainterPath &SmithGridPath() {
    static const QPainterPath grid = buildGrid();
    return grid;
}

} // namespace tarvo
