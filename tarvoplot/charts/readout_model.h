#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QString>

namespace tarvo {

// The readout of point k (counted from 0) as the pointer shows it: its frequency and its
// R, X, |Z|, phase, SWR and return loss. Empty for a point the data set does not have.
QString PointReadoutText(const SweepDataSet &data, int k);

} // namespace tarvo
