/*
 * Works out the default configuration folder and creates the chosen one. The DefaultConfigDir
 * without arguments collects the program's folder, the build tree test and the environment; the
 * one with four decides from its arguments alone.
 */
#include "tarvoplot/shell/config_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvo {

namespace {

// The folder of the running program, also before the application object exists (--help is
// answered before it is made).
QString ProgramDir() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // canonicalFilePath() follows the link to the real executable, and absolutePath() then drops
    // the file name.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
}

} // namespace

QString DefaultConfigDir(const QString &programDir, bool inBuildTree, const QString &xdgConfigHome,
                         const QString &home) {
    if (inBuildTree)
        return programDir;
    const QString base = QDir::isAbsolutePath(xdgConfigHome)
                             ? xdgConfigHome
                             : QDir(home).filePath(QStringLiteral(".config"));
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("tarvoplot")));
}

bool IsBuildTreeBinDir(const QString &programDir) {
    // For build/bin this looks for build/CMakeCache.txt, one level up.
    return QFileInfo::exists(QDir(programDir).filePath(QStringLiteral("../CMakeCache.txt")));
}

QString DefaultConfigDir() {
    const QString programDir = ProgramDir();
    return DefaultConfigDir(programDir, IsBuildTreeBinDir(programDir),
                            qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

bool MakeConfigFolder(const QString &dir) {
    // mkpath() makes missing parent folders too.
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir))
        return false;
    QDir(dir).mkpath(QStringLiteral("ports"));
    return true;
}

} // namespace tarvo
