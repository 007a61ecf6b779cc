#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QByteArray>

namespace tarvo {

// The sweep as text: a header line, then one line per point with its nominal frequency and the
// eight stored values, "." as decimal point and full double precision.
QByteArray SweepCsv(const SweepDataSet &data);

} // namespace tarvo
