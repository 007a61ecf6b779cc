#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace tarvo {

// Ends a QSaveFile write: the new file replaces the old one only when every byte reached the
// disk. QSaveFile::commit() alone lets a short final write through (a full disk, a size
// limit) and puts a cut-off file in place of the old one. False, with the reason, otherwise;
// the old file is then untouched.
bool CommitWholeFile(QSaveFile &file, QString *error);

// Writes a whole file through a temporary one that replaces it only when complete.
bool WriteWholeFile(const QString &path, const QByteArray &content, QString *error);

} // namespace tarvo
