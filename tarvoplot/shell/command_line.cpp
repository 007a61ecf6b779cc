#include "tarvoplot/shell/command_line.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvo {

QString CommandLineHelp() {
    return QStringLiteral(
        "Usage: tarvoplot [options]\n"
        "Antenna plots from a Tarvo vector wattmeter and a computer-controlled transceiver.\n"
        "\n"
        "Options:\n"
        "  --config-dir DIR   keep config.ini and the port map folder ports/ in DIR\n"
        "                     (default: the program's folder)\n"
        "  -h, --help         show this help and exit\n"
        "  -v, --version      show the version and exit\n"
        "\n"
        "Serial port N (\"Com0N\") is the device that DIR/ports/comN links to, or\n"
        "/dev/ttyS(N-1) when there is no such link.\n");
}

CommandLineResult ParseCommandLine(const QStringList &arguments, CommandLine *out, QString *error) {
    CommandLine result;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == u"-h" || arg == u"--help")
            return CommandLineResult::Help;
        if (arg == u"-v" || arg == u"--version")
            return CommandLineResult::Version;
        if (arg == u"--config-dir" || arg.startsWith(u"--config-dir=")) {
            QString value;
            if (arg.contains(u'='))
                value = arg.section(u'=', 1);
            else if (i + 1 < arguments.size())
                value = arguments[++i];
            if (value.isEmpty()) {
                *error = QStringLiteral("--config-dir needs a folder");
                return CommandLineResult::Error;
            }
            result.configDir = value;
            continue;
        }
        // Qt's own options (-platform, -style, ...) were taken out by QApplication already.
        *error = QStringLiteral("unknown option %1 (try --help)").arg(arg);
        return CommandLineResult::Error;
    }
    if (result.configDir.isEmpty())
        result.configDir = QCoreApplication::applicationDirPath();
    QFileInfo dir(result.configDir);
    if (!dir.isDir()) {
        if (!QDir().mkpath(result.configDir)) {
            *error =
                QStringLiteral("cannot use %1 as the configuration folder").arg(result.configDir);
            return CommandLineResult::Error;
        }
    }
    result.configDir = QFileInfo(result.configDir).absoluteFilePath();
    *out = result;
    return CommandLineResult::Run;
}

} // namespace tarvo
