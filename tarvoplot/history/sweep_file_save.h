#pragma once

#include "tarvoplot/history/sweep_file_header.h"
#include "tarvoplot/history/sweep_record.h"

#include <QByteArray>
#include <QString>

namespace tarvo {

// .s1p (any letter case) is a Touchstone file; any other name gets our CSV.
SweepFileKind SweepFileKindForName(const QString &path);

// The record as a saved sweep: the header comment lines, then our CSV as SweepCsv writes it or
// the Touchstone file as SweepTouchstone writes it.
QByteArray SavedSweepText(const SweepRecord &record, SweepFileKind kind);

// Writes the record to `path` (kind by its name) through a temporary file that replaces the
// old one only when complete. False, with the reason in `error`, otherwise.
bool SaveSweepFile(const QString &path, const SweepRecord &record, QString *error);

} // namespace tarvo
