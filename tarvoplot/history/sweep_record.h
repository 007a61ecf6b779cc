#pragma once

#include "tarvoplot/compare/reference_sweep.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QDateTime>
#include <QString>
#include <memory>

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
    // A compared file whose points lie on no even grid of at most 500 points (an analyser's
    // 10 001-point export, say): it is drawn under sweeps as it is, never made the current data,
    // and `data` holds nothing.
    std::shared_ptr<const ReferenceSweep> traceOnly;

    bool isTraceOnly() const { return traceOnly != nullptr; }
};

// "14.100–14.350 MHz, 50 kHz": the first and last point and the step; "14.100 MHz" for one
// point. Frequencies keep the digits they need beyond the kHz.
QString RangeText(const SweepDataSet &data);
// The range of the record: its data's, or for a trace the first and last frequency it holds.
QString RecordRangeText(const SweepRecord &record);
// "48 of 50": measured of attempted points; a trace counts its points.
QString RecordPointsText(const SweepRecord &record);

// The record's measured points as a trace to draw under the current sweep, named by the record.
// Points without a reading are left out: there is nothing to draw there.
ReferenceSweep ReferenceFromRecord(const SweepRecord &record);

} // namespace tarvo
