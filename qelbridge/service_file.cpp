#include "qelbridge/service_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/files/save_file.h"
#include "qelbridge/interface/qelbridge_names.h"

namespace qelbridge {

namespace {

// The bus splits Exec like a shell does; quote a path that would not survive that.
QString shellQuoted(const QString &path) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString serviceFileText(const QString &executable) {
    return QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n")
        .arg(QString::fromLatin1(kServiceName), shellQuoted(executable));
}

QString userServiceFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/dbus-1/services/") + QString::fromLatin1(kServiceName) +
           QStringLiteral(".service");
}

bool installUserServiceFile(const QString &executable, QString *error) {
    const QString path = userServiceFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("cannot create %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    // A cut-off file on a full disk would leave the bus unable to start the broker.
    QString reason;
    if (!tarvo::WriteWholeFile(path, serviceFileText(executable).toUtf8(), &reason)) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, reason);
        return false;
    }
    return true;
}

bool removeUserServiceFile(QString *error) {
    const QString path = userServiceFilePath();
    if (!QFile::exists(path))
        return true; // nothing registered: already the wanted state
    QFile file(path);
    if (!file.remove()) {
        *error = QStringLiteral("cannot remove %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace qelbridge
