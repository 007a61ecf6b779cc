#pragma once

#include <QPainterPath>
#include <QPointF>
#include <optional>

namespace tarvo {

// The reflection coefficient (z - 1) / (z + 1) of the normalised impedance z = r + jx, as
// (real, imaginary). Nothing for z = -1 or values that are not finite.
std::optional<QPointF> ReflectionCoefficient(double r, double x);

// The impedance grid in the reflection-coefficient plane (unit circle = r 0): the constant-
// resistance circles and constant-reactance arcs of GridResistances and GridReactances, and the
// real axis. Y points up, as the coefficient's imaginary part.
const QPainterPath &SmithGridPath();

inline constexpr double GridResistances[] = {0.2, 0.5, 1.0, 2.0, 5.0};
inline constexpr double GridReactances[] = {0.2, 0.5, 1.0, 2.0, 5.0};

// |Γ| of a standing wave ratio: (SWR - 1) / (SWR + 1).
constexpr double ReflectionOfSwr(double swr) {
    return (swr - 1) / (swr + 1);
}

} // namespace tarvo
