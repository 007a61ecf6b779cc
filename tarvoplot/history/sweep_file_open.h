#pragma once

#include "tarvoplot/history/sweep_record.h"

#include <QString>
#include <optional>

namespace tarvo {

// Opens a saved sweep (our CSV or a one-port Touchstone file, with or without our header) as a
// record to make the current data. The header gives the time, control path, name and note; a
// file without one is named by its base name, dated by its modification time and comes by the
// path "File". The points must lie on an even grid of at most 500 (see SweepOnGrid).
// On failure nothing is returned and `message` names the file and the reason; when the points
// cannot be a sweep it suggests "Compare with..." instead. On success `message` is empty, or
// says which header lines were passed over.
std::optional<SweepRecord> OpenSweepFile(const QString &path, QString *message);

// Opens a saved sweep to draw under the current one, named by its file. Points on an even grid
// of at most 500 make a record like OpenSweepFile's; any others (an analyser's fine-stepped
// export) a record that holds them as a trace only. Nothing for a file that is no sweep, with
// `message` naming the file and the reason.
std::optional<SweepRecord> CompareSweepFile(const QString &path, QString *message);

} // namespace tarvo
