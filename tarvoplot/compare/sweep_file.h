#pragma once

#include "tarvoplot/compare/reference_sweep.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tarvo {

// Reads a saved sweep by its kind (see IsTouchstoneSweep).
SweepFileRead ReadSweepText(const QString &fileName, QByteArrayView text);

// A Touchstone file when it is named .s1p (.snp) or .ts, whatever it holds; otherwise our CSV
// when its column header follows its comment lines, a Touchstone file when it starts with a
// Touchstone comment, option or keyword line (an option line only when it is not named .csv,
// where "#" starts our comments), and our CSV for anything else.
bool IsTouchstoneSweep(const QString &fileName, QByteArrayView text);

// The one message a user sees for a file that is not a sweep, naming the file and the line.
QString SweepFileMessage(const QString &fileName, const SweepFileError &error);

// The bytes of a saved sweep, at most MaxSweepFileBytes of them; on failure `message` says
// why (the file cannot be opened, is a folder, or is too large) and nothing is returned.
std::optional<QByteArray> ReadSweepFileBytes(const QString &path, QString *message);

// Loads a saved sweep from disk for comparison; on failure `message` says why and nothing
// is returned. Reads at most MaxSweepFileBytes, whatever the file claims its size is.
std::optional<ReferenceSweep> LoadReferenceSweep(const QString &path, QString *message);

} // namespace tarvo
