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
    QStringList comparePaths; // saved sweeps drawn into the image, each in its own colour
    QList<int> parameters;    // --parameters: the charts of the image, Parameters list indexes
    QList<double> markersMHz; // --marker, as often as given: a line of values for each
    std::optional<double> startMHz;
    std::optional<double> stopMHz;
    std::optional<double> stepKHz;
};

// True when the arguments ask for a batch sweep; read before the application starts, because a
// batch sweep needs no display.
bool WantsBatchSweep(int argc, char **argv);

enum class CommandLineResult { Run, Help, Version, Error };

// The most charts --parameters asks for: a grid of two by two.
constexpr int MaxImageCharts = 4;

// The charts a --parameters value names: 1 to MaxImageCharts short names or captions of the
// Parameters list, comma-separated. Nothing, with the reason in `why`, for anything else.
std::optional<QList<int>> ParseParameterList(const QString &text, QString *why);

CommandLineResult ParseCommandLine(const QStringList &arguments, CommandLine *out, QString *error);
QString CommandLineHelp();

} // namespace tarvo
