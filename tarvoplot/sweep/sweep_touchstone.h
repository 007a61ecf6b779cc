#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QByteArray>

namespace tarvo {

// The sweep as a one-port Touchstone file (.s1p), as antenna analysers and circuit tools read
// it: the option line "# HZ S RI R 50", then one line per measured point with its nominal frequency
// in whole hertz and the real and imaginary parts of the reflection coefficient Γ = (Z - 50) / (Z +
// 50) of Z = Resistance + j Reactance, in full precision.
QByteArray SweepTouchstone(const SweepDataSet &data);

} // namespace tarvo
