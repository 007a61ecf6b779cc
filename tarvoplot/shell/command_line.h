#pragma once

#include <QString>
#include <QStringList>

namespace tarvo {

struct CommandLine {
    QString configDir; // where config.ini and ports/ live; the program's folder by default
};

enum class CommandLineResult { Run, Help, Version, Error };

CommandLineResult ParseCommandLine(const QStringList &arguments, CommandLine *out, QString *error);
QString CommandLineHelp();

} // namespace tarvo
