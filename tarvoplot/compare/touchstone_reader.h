#pragma once

#include "tarvoplot/compare/reference_sweep.h"

#include <QByteArrayView>

namespace tarvo {

// Reads a one-port Touchstone 1.1 file (.s1p): "!" comments anywhere, one option line
// "# [HZ|KHZ|MHZ|GHZ] [S] [DB|MA|RI] [R n]" whose missing fields take the defaults GHZ, S, MA
// and R 50, then one line per frequency with S11 in the option line's form. Each S11 becomes
// the impedance R + jX it stands for against the file's reference resistance.
SweepFileRead ReadTouchstone(QByteArrayView text);

} // namespace tarvo
