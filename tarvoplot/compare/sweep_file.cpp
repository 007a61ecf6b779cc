#include "tarvoplot/compare/sweep_file.h"

#include "tarvoplot/compare/sweep_csv_reader.h"
#include "tarvoplot/compare/sweep_file_text.h"
#include "tarvoplot/compare/touchstone_reader.h"

#include <QFile>
#include <QFileInfo>

namespace tarvo {

namespace {

constexpr qint64 ReadPieceBytes = 64 * 1024;

// The first character that is not blank: "!", "#" and "[" open Touchstone files only.
char FirstMark(QByteArrayView text) {
    for (const TextLine &line : SplitLines(text.first(std::min<qsizetype>(text.size(), 4096)))) {
        const QByteArrayView content = Trimmed(line.text);
        if (!content.isEmpty())
            return content.front();
    }
    return 0;
}

} // namespace

SweepFileRead ReadSweepText(const QString &fileName, QByteArrayView text) {
    const char mark = FirstMark(text);
    const auto ports = TouchstonePortsFromName(fileName);
    // A Touchstone 2 file says its port count itself; an older one only by its name.
    if (ports && *ports != 1 && mark != '[' && !text.isEmpty())
        return SweepFileFailure(0, QStringLiteral("a %1-port file: only one-port sweeps can be "
                                                  "compared")
                                       .arg(*ports));
    return IsTouchstoneSweep(fileName, text) ? ReadTouchstone(text) : ReadSweepCsv(text);
}

bool IsTouchstoneSweep(const QString &fileName, QByteArrayView text) {
    if (TouchstonePortsFromName(fileName) ||
        fileName.endsWith(QStringLiteral(".ts"), Qt::CaseInsensitive))
        return true;
    // Our CSV may open with "#" comment lines, which would otherwise read as an option line.
    if (StartsLikeSweepCsv(text))
        return false;
    // In a file named .csv a "#" line is a comment of ours gone wrong, not an option line.
    const char mark = FirstMark(text);
    const bool csvName = fileName.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
    return mark == '!' || mark == '[' || (mark == '#' && !csvName);
}

QString SweepFileMessage(const QString &fileName, const SweepFileError &error) {
    if (error.line <= 0)
        return QStringLiteral("%1 is not a sweep: %2.").arg(fileName, error.message);
    return QStringLiteral("%1 is not a sweep: line %2: %3.")
        .arg(fileName)
        .arg(error.line)
        .arg(error.message);
}

std::optional<QByteArray> ReadSweepFileBytes(const QString &path, QString *message) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("Cannot open %1: %2.")
                       .arg(name, QFileInfo(path).isDir() ? QStringLiteral("it is a folder")
                                                          : file.errorString());
        return std::nullopt;
    }
    // One byte more than allowed tells a file that is too large, even one with no size. Read
    // in pieces: asking for the whole limit at once sets aside 32 MB for a file of 20 KB.
    QByteArray bytes;
    while (bytes.size() <= MaxSweepFileBytes) {
        const QByteArray piece =
            file.read(std::min<qint64>(ReadPieceBytes, MaxSweepFileBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > MaxSweepFileBytes) {
        *message = SweepFileMessage(
            name, {0, QStringLiteral("it is larger than %1 MB").arg(MaxSweepFileBytes >> 20)});
        return std::nullopt;
    }
    return bytes;
}

std::optional<ReferenceSweep> LoadReferenceSweep(const QString &path, QString *message) {
    const std::optional<QByteArray> bytes = ReadSweepFileBytes(path, message);
    if (!bytes)
        return std::nullopt;
    const QString name = QFileInfo(path).fileName();
    SweepFileRead read = ReadSweepText(name, *bytes);
    if (!read.ok()) {
        *message = SweepFileMessage(name, *read.error);
        return std::nullopt;
    }
    return ReferenceSweep{name, std::move(read.points)};
}

} // namespace tarvo
