#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QByteArray>

namespace tarvo {

// The sweep as text: a header line, then one line per attempted point with its nominal frequency
// in MHz rounded to 1 Hz and the eight stored values in full precision, "." as decimal point. A
// point without a reading has its frequency and eight empty fields; points the sweep never
// reached have no line. A value that is not a number (an unknown power) is an empty field.
QByteArray SweepCsv(const SweepDataSet &data);

// The header line without its line end, and the number of columns it names.
QByteArray SweepCsvHeader();
constexpr int SweepCsvColumns = 9;

} // namespace tarvo
