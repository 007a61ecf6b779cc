// stationsim: the station on pseudo-terminals, for the demo and the tests. For now it is the
// wattmeter alone: with no radio to key it, the carrier is always on at the given frequency.
//
// On start it prints one line per instrument, "meter: <slave device> -> <link>", and flushes,
// so a caller can wait for it. On SIGTERM or SIGINT it removes its link (unless a newer
// simulator has replaced it) and exits with 0: a dangling link could name a pseudo-terminal
// that the system later hands to something else.

#include "platform/pty/pseudo_terminal.h"
#include "platform/serial/port_map.h"
#include "tools/stationsim/command_line.h"
#include "tools/stationsim/meter_responder.h"
#include "tools/stationsim/quit_on_signals.h"
#include "tools/stationsim/station_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace tarvo;
using namespace tarvo::stationsim;

namespace {

int fail(const QString &message) {
    std::fprintf(stderr, "stationsim: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("stationsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));

    SimOptions options;
    QString message;
    switch (parseCommandLine(QCoreApplication::arguments(), &options, &message)) {
    case CommandLineOutcome::ExitOk:
        std::fputs(qPrintable(message), stdout);
        return 0;
    case CommandLineOutcome::ExitError:
        std::fprintf(stderr, "stationsim: %s\nTry 'stationsim --help' for the options.\n",
                     qPrintable(message));
        return 2;
    case CommandLineOutcome::Run:
        break;
    }

    QuitOnSignals quitOnSignals;
    if (!quitOnSignals.isInstalled())
        return fail(
            QStringLiteral("cannot catch SIGTERM and SIGINT: %1").arg(quitOnSignals.error()));

    PseudoTerminal meterPort;
    QString error;
    if (!meterPort.open(&error))
        return fail(QStringLiteral("cannot open a pseudo-terminal for the meter: %1").arg(error));
    const QString portsDir = PortMap(options.configDir).portsDir();
    if (!meterPort.linkAsPort(portsDir, options.meterPort, &error))
        return fail(QStringLiteral("cannot write the meter's port link: %1").arg(error));
    const QString meterLink =
        QFileInfo(QDir(portsDir).filePath(QStringLiteral("com%1").arg(options.meterPort)))
            .absoluteFilePath();

    StationModel station;
    station.setFrequencyMHz(options.frequencyMHz);
    station.setCarrierWatts(options.carrierWatts);
    station.setKeyed(true);

    MeterResponder meter(
        meterPort, [&station] { return station.meterReading(); }, options.meterFault);
    int exitCode = 0;
    QObject::connect(&meter, &MeterResponder::portFailed, &app, [&](const QString &why) {
        std::fprintf(stderr, "stationsim: %s\n", qPrintable(why));
        exitCode = 1;
        QCoreApplication::quit();
    });

    std::printf("meter: %s -> %s\n", qPrintable(meterPort.slavePath()), qPrintable(meterLink));
    std::fflush(stdout);

    app.exec();
    meterPort.unlinkPort(portsDir, options.meterPort);
    return exitCode;
}
