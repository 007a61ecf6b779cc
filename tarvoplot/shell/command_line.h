#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvo {

struct CommandLine {
    QString configDir; // where config.ini and ports/ live; DefaultConfigDir() unless given

    // Batch mode: one sweep without a window, written as any of CSV, Touchstone and a chart image.
    bool batchSweep = false;
    QString csvPath;
    QString s1pPath;
    QString imagePath;
    QString comparePath;      // a saved sweep drawn into the image for comparison
    QList<double> markersMHz; // --marker, as often as given: a line of values for each
    std::optional<double> startMHz;
    std::optional<double> stopMHz;
    std::optional<double> stepKHz;
};

// True when the arguments ask for a batch sweep; read before the application starts, because a
// batch sweep needs no display.
bool WantsBatchSweep(int argc, char **argv);

enum class CommandLineResult { Run, Help, Version, Error };

CommandLineResult ParseCommandLine(const QStringList &arguments, CommandLine *out, QString *error);
QString CommandLineHelp();

} // namespace tarvo
