#pragma once

#include "tarvoplot/compare/reference_sweep.h"

#include <QByteArrayView>

namespace tarvo {

// Reads a sweep the program exported as CSV: the header line of our export, then one line per
// point with its frequency and the eight stored values. Blank lines are skipped; anything else
// that is not such a line is an error naming its line.
SweepFileRead ReadSweepCsv(QByteArrayView text);

} // namespace tarvo
