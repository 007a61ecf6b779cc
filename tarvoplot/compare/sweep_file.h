#pragma once

#include "tarvoplot/compare/reference_sweep.h"

#include <QByteArrayView>
#include <QString>

namespace tarvo {

// Reads a saved sweep by its kind: a Touchstone file when it is named .s1p or starts with a
// Touchstone comment or option line, otherwise our CSV.
SweepFileRead ReadSweepText(const QString &fileName, QByteArrayView text);

// The one message a user sees for a file that is not a sweep, naming the file and the line.
QString SweepFileMessage(const QString &fileName, const SweepFileError &error);

// Loads a saved sweep from disk for comparison; on failure `message` says why and nothing
// is returned. Reads at most MaxSweepFileBytes, whatever the file claims its size is.
std::optional<ReferenceSweep> LoadReferenceSweep(const QString &path, QString *message);

} // namespace tarvo
