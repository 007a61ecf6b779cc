#pragma once

#include "tarvoplot/compare/reference_sweep.h"

#include <QByteArrayView>

namespace tarvo {

// Reads a sweep the program exported as CSV: comment lines, the header line of our export, then
// one line per point with its frequency and the eight stored values. A line with the frequency
// and eight empty values is a point without a reading; an empty power is unknown (NaN). Blank
// lines are skipped; anything else that is not such a line is an error naming its line.
SweepFileRead ReadSweepCsv(QByteArrayView text);

// A comment line before the column header: "#" first, or a quoted field that starts with "#"
// (a comment holding a comma, quoted so that a spreadsheet keeps it in one cell).
bool IsCsvCommentLine(QByteArrayView line);

// True for our CSV's column header line, blanks around the names allowed.
bool IsSweepCsvHeaderLine(QByteArrayView line);

// True when the text, after blank and comment lines, goes on with our CSV's column header.
bool StartsLikeSweepCsv(QByteArrayView text);

} // namespace tarvo
