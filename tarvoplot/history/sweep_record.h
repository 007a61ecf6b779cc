#pragma once

#include "tarvoplot/compare/reference_sweep.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QDateTime>
#include <QString>

namespace tarvo {

// The control path of a sweep that came from a file rather than from the radio.
inline const QString FileControlPath = QStringLiteral("File");

// One sweep of the session: measured here, or opened from a file.
struct SweepRecord {
    int id = 0;          // given by SweepHistory::add, never reused
    QDateTime taken;     // UTC
    QString controlPath; // "Kenwood", "Hamlib", "QEL"... or "File"
    QString name;
    QString note;
    QString sourceFile; // the file it was opened from; empty for a measured sweep
    SweepDataSet data;
};

// "14.100–14.350 MHz, 50 kHz": the first and last point and the step; "14.100 MHz" for one
// point. Frequencies keep the digits they need beyond the kHz.
QString RangeText(const SweepDataSet &data);

// The record's measured points as a trace to draw under the current sweep, named by the record.
// Points without a reading are left out: there is nothing to draw there.
ReferenceSweep ReferenceFromRecord(const SweepRecord &record);

} // namespace tarvo
