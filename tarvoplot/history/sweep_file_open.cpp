#include "tarvoplot/history/sweep_file_open.h"

#include "tarvoplot/compare/sweep_file.h"
#include "tarvoplot/history/sweep_file_header.h"
#include "tarvoplot/history/sweep_grid.h"

#include <QFileInfo>

namespace tarvo {

std::optional<SweepRecord> OpenSweepFile(const QString &path, QString *message) {
    QString ignoredMessage;
    QString &out = message ? *message : ignoredMessage;
    out.clear();
    const std::optional<QByteArray> bytes = ReadSweepFileBytes(path, &out);
    if (!bytes)
        return std::nullopt;
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const SweepFileRead read = ReadSweepText(fileName, *bytes);
    if (!read.ok()) {
        out = SweepFileMessage(fileName, *read.error);
        return std::nullopt;
    }
    QString reason;
    std::optional<SweepDataSet> data = SweepOnGrid(read, &reason);
    if (!data) {
        out = QStringLiteral("%1 cannot be opened as a sweep: %2. \"Compare with...\" draws it "
                             "under a sweep instead.")
                  .arg(fileName, reason);
        return std::nullopt;
    }

    const SweepFileKind kind =
        IsTouchstoneSweep(fileName, *bytes) ? SweepFileKind::Touchstone : SweepFileKind::Csv;
    const SweepHeaderRead header = ReadSweepHeader(*bytes, kind);
    SweepRecord record;
    record.taken =
        header.header.taken.isValid() ? header.header.taken : info.lastModified().toUTC();
    record.controlPath =
        header.header.controlPath.isEmpty() ? FileControlPath : header.header.controlPath;
    record.name =
        header.header.name.trimmed().isEmpty() ? info.completeBaseName() : header.header.name;
    record.note = header.header.note;
    record.sourceFile = path;
    record.data = std::move(*data);
    if (!header.ignored.isEmpty())
        out = QStringLiteral("%1: header %2 passed over.")
                  .arg(fileName, header.ignored.join(QStringLiteral("; ")));
    return record;
}

} // namespace tarvo
