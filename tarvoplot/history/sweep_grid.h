#pragma once

#include "tarvoplot/compare/reference_sweep.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QString>
#include <optional>

namespace tarvo {

// A file's points as a sweep: their frequencies, rounded to 1 Hz as a sweep file writes them,
// must lie on one even grid of 1 to 500 points. Read points are measured; lines without a
// reading, grid places the file has no line for, and points whose impedance the file cannot
// give (R or X unknown) are points without a reading. Nothing is made up: a value the file
// does not give (power, from a Touchstone file) stays NaN. Otherwise nothing, and `reason`
// says why ("the frequencies are not evenly spaced ...").
std::optional<SweepDataSet> SweepOnGrid(const SweepFileRead &read, QString *reason);

} // namespace tarvo
