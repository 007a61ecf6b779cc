#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QByteArray>
#include <cstdint>

namespace tarvo {

// The shortest text that reads back to the same double: full precision without noise digits,
// "." as decimal point whatever the locale.
QByteArray ShortestNumberText(double value);

// Nominal frequency of point i (1-based) rounded to 1 Hz. The sweep computes it in MHz as a sum
// of doubles, whose last bits are noise no file should carry (14.049999999999999).
int64_t PointFrequencyHz(const SweepDataSet &data, int i);

} // namespace tarvo
