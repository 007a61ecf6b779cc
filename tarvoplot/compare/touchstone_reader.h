#pragma once

#include "tarvoplot/compare/reference_sweep.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace tarvo {

// Reads a one-port Touchstone file (.s1p): "!" comments anywhere, one option line
// "# [HZ|KHZ|MHZ|GHZ] [S] [DB|MA|RI] [R n]" whose missing fields take the defaults GHZ, S, MA
// and R 50, then one line per frequency with S11 in the option line's form. Each S11 becomes
// the impedance R + jX it stands for against the file's reference resistance.
// A Touchstone 2 file begins with "[Version] 2.0" and brings its keywords: [Number of Ports]
// (which must be 1), [Number of Frequencies] (which must match the data), [Reference],
// [Matrix Format], an [Begin Information] ... [End Information] block, the data after
// [Network Data], and [End]. Files of more ports are refused, saying so.
SweepFileRead ReadTouchstone(QByteArrayView text);

// The port count a Touchstone file's name gives (".s2p" gives 2); nothing for other names.
std::optional<int> TouchstonePortsFromName(const QString &fileName);

} // namespace tarvo
