/*
 * Puts bytes on disk as a whole file or not at all. WriteWholeFile() fills a QSaveFile and hands
 * it to CommitWholeFile(), which flushes before it commits, so a failed last write shows while the
 * old file is still in place.
 */
#include "platform/files/save_file.h"

#include <QSaveFile>

namespace tarvo {

bool CommitWholeFile(QSaveFile &file, QString *error) {
    if (!file.flush()) {
        if (error)
            *error = file.errorString();
        // The reason is copied out first, because cancelWriting() sets an error of its own.
        file.cancelWriting();
        file.commit(); // removes the temporary file
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool WriteWholeFile(const QString &path, const QByteArray &content, QString *error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(content) != content.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    return CommitWholeFile(file, error);
}

} // namespace tarvo
