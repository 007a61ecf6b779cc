/*
 * Loads a saved sweep from disk as a SweepRecord, either to become a sweep of its own or to be
 * drawn under one. Both ways read the file once through ReadFileSweep, try its points with
 * SweepOnGrid and take the descriptive fields from RecordOfFile. They part where the points fit no
 * grid: OpenSweepFile refuses the file, while CompareSweepFile keeps the points as a trace.
 */
#include "tarvoplot/history/sweep_file_open.h"

#include "tarvoplot/compare/sweep_file.h"
#include "tarvoplot/history/sweep_file_header.h"
#include "tarvoplot/history/sweep_grid.h"

#include <QFileInfo>

namespace tarvo {

namespace {

// A saved sweep read once: its bytes and their points.
struct ReadFile {
    QFileInfo info;
    // Kept after the points are parsed, because RecordOfFile tells the file kind and reads the
    // header from the same bytes.
    QByteArray bytes;
    SweepFileRead read;
};

std::optional<ReadFile> ReadFileSweep(const QString &path, QString &message) {
    std::optional<QByteArray> bytes = ReadSweepFileBytes(path, &message);
    if (!bytes)
        return std::nullopt;
    ReadFile file{QFileInfo(path), std::move(*bytes), {}};
    file.read = ReadSweepText(file.info.fileName(), file.bytes);
    if (!file.read.ok()) {
        message = SweepFileMessage(file.info.fileName(), *file.read.error);
        return std::nullopt;
    }
    return file;
}

// The record of a file as its header tells it, without its points; `message` names header
// lines passed over.
SweepRecord RecordOfFile(const ReadFile &file, QString &message) {
    const QString fileName = file.info.fileName();
    const SweepFileKind kind =
        IsTouchstoneSweep(fileName, file.bytes) ? SweepFileKind::Touchstone : SweepFileKind::Csv;
    const SweepHeaderRead header = ReadSweepHeader(file.bytes, kind);
    SweepRecord record;
    // Each field falls back on its own: a header with a good name but an unreadable date keeps the
    // name and takes the file's modification time.
    record.taken =
        header.header.taken.isValid() ? header.header.taken : file.info.lastModified().toUTC();
    record.controlPath =
        header.header.controlPath.isEmpty() ? FileControlPath : header.header.controlPath;
    // A name of nothing but spaces counts as none. The base name drops only the last suffix, so
    // dipole.v2.s1p becomes "dipole.v2".
    record.name =
        header.header.name.trimmed().isEmpty() ? file.info.completeBaseName() : header.header.name;
    record.note = header.header.note;
    record.sourceFile = file.info.filePath();
    if (!header.ignored.isEmpty())
        message = QStringLiteral("%1: header %2 passed over.")
                      .arg(fileName, header.ignored.join(QStringLiteral("; ")));
    return record;
}

} // namespace

std::optional<SweepRecord> OpenSweepFile(const QString &path, QString *message) {
    QString ignoredMessage;
    // The helpers need a string to write to, so a caller's null pointer is replaced by a local
    // one.
    QString &out = message ? *message : ignoredMessage;
    out.clear();
    const std::optional<ReadFile> file = ReadFileSweep(path, out);
    if (!file)
        return std::nullopt;
    QString reason;
    std::optional<SweepDataSet> data = SweepOnGrid(file->read, &reason);
    if (!data) {
        out = QStringLiteral("%1 cannot be opened as a sweep: %2. \"Compare with...\" draws it "
                             "under a sweep instead.")
                  .arg(file->info.fileName(), reason);
        return std::nullopt;
    }
    SweepRecord record = RecordOfFile(*file, out);
    record.data = std::move(*data);
    return record;
}

std::optional<SweepRecord> CompareSweepFile(const QString &path, QString *message) {
    QString ignoredMessage;
    QString &out = message ? *message : ignoredMessage;
    out.clear();
    // Not const as in OpenSweepFile, since the points may be moved out into the trace below.
    std::optional<ReadFile> file = ReadFileSweep(path, out);
    if (!file)
        return std::nullopt;
    // Filled by SweepOnGrid but not passed on: points off the grid are no failure here.
    QString offGrid;
    std::optional<SweepDataSet> data = SweepOnGrid(file->read, &offGrid);
    QString headerNote; // a comparison is only drawn: a header line passed over is no news
    SweepRecord record = RecordOfFile(*file, headerNote);
    // Named by the file, as the legend has always named a comparison.
    record.name = file->info.fileName();
    // The points go into data or into traceOnly, not both.
    if (data && data->MeasuredPointCount() > 0)
        record.data = std::move(*data);
    else
        record.traceOnly = std::make_shared<const ReferenceSweep>(
            ReferenceSweep{record.name, std::move(file->read.points)});
    return record;
}

} // namespace tarvo
