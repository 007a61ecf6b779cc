#pragma once

#include "tarvoplot/compare/reference_sweep.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// What the CSV and Touchstone fuzz targets check of a reader's answer, and the sweep they
// build from the same bytes to write with our own exporters and read back.
namespace tarvo::fuzz {

// A read either failed with a message at a line of the input (line 0 only for a file too
// large) and no points, or holds between 1 and MaxReferencePoints points, no more than the
// input has lines.
void CheckReadShape(const SweepFileRead &read, const QByteArray &text);

// Two reads of the same text agree: both fail at the same line, or give the same points.
void CheckSameRead(const SweepFileRead &a, const SweepFileRead &b, const QByteArray &text,
                   const char *what);

// A sweep made from raw bytes: a range of 1..40 points from 1 kHz to 1 GHz in whole kHz
// steps, then eight values per point from the following bytes, each finite, R not negative
// and every value within +-1e5 (a meter shows three digits).
SweepDataSet SweepFromBytes(const uint8_t *data, size_t size);

} // namespace tarvo::fuzz
