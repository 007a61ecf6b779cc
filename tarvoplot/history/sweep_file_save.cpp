/*
 * Writes a sweep record as header comment lines followed by its points. SaveSweepFile picks the
 * kind from the path once and SavedSweepText uses it for both parts, so the comment marks always
 * fit the format of the data.
 */
#include "tarvoplot/history/sweep_file_save.h"

#include "platform/files/save_file.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

namespace tarvo {

SweepFileKind SweepFileKindForName(const QString &path) {
    return path.endsWith(QStringLiteral(".s1p"), Qt::CaseInsensitive) ? SweepFileKind::Touchstone
                                                                      : SweepFileKind::Csv;
}

QByteArray SavedSweepText(const SweepRecord &record, SweepFileKind kind) {
    // Names the program saving now; a program name read from an opened file is not carried in the
    // record.
    const SweepFileHeader header{SweepFileProgram(), record.taken, RangeText(record.data),
                                 record.controlPath, record.name,  record.note};
    return SweepHeaderText(header, kind) + (kind == SweepFileKind::Touchstone
                                                ? SweepTouchstone(record.data)
                                                : SweepCsv(record.data));
}

bool SaveSweepFile(const QString &path, const SweepRecord &record, QString *error) {
    return WriteWholeFile(path, SavedSweepText(record, SweepFileKindForName(path)), error);
}

} // namespace tarvo
