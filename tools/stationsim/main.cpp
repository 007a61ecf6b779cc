// stationsim: the station on pseudo-terminals, for the demo and the tests: a wattmeter and a
// radio in front of one antenna. The radio tunes and keys the station; the meter measures the
// antenna at the tuned frequency while the carrier is on.
//
// On start it prints one line per instrument, "meter: <slave device> -> <link>" and then
// "radio: <slave device> -> <link>", and flushes, so a caller can wait for them. The Commander
// and HRD servers on the session bus are up by then; each one running adds a line after those,
// "commander: <bus name> <object path>" and "hrd: ...", or one "dde: ..." line says why none
// runs. Last comes "broker: joined as the rig-control party", or "broker: not joined: <why>".
// With --trace-radio, every command that tunes, sets the mode of, keys or unkeys the radio
// follows as "radio command: <command>", in the order the radio took them. A port that
// vanishes (--radio-vanish-after, --meter-vanish-after) says so in that stream, as
// "radio: vanished after N commands" or "meter: ...", after the last command it took.
// On SIGTERM or SIGINT it removes its links (unless a newer simulator has replaced them)
// and exits with 0: a dangling link could name a pseudo-terminal that the system later hands to
// something else.

#include "platform/pty/pseudo_terminal.h"
#include "platform/serial/port_map.h"
#include "platform/signals/quit_on_signals.h"
#include "tools/stationsim/broker_party.h"
#include "tools/stationsim/command_line.h"
#include "tools/stationsim/dde_station_servers.h"
#include "tools/stationsim/meter_responder.h"
#include "tools/stationsim/radio_responder.h"
#include "tools/stationsim/station_model.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>

using namespace tarvo;
using namespace tarvo::stationsim;

namespace {

// Enough to see what a misconfigured program sends, without a flood of junk filling the log.
constexpr int kMostReportedRadioCommands = 20;

int fail(const QString &message) {
    std::fprintf(stderr, "stationsim: %s\n", qPrintable(message));
    return 1;
}

// Bytes as a reader can see them: printable ASCII as it is, the rest as \xNN.
QString shown(const QByteArray &bytes) {
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString linkPath(const QString &portsDir, int portNumber) {
    return QFileInfo(QDir(portsDir).filePath(QStringLiteral("com%1").arg(portNumber)))
        .absoluteFilePath();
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
        return fail(QStringLiteral("cannot catch SIGTERM, SIGINT and SIGHUP: %1")
                        .arg(quitOnSignals.error()));

    const QString portsDir = PortMap(options.configDir).portsDir();
    PseudoTerminal meterPort;
    PseudoTerminal radioPort;
    QString error;
    if (!meterPort.open(&error))
        return fail(QStringLiteral("cannot open a pseudo-terminal for the meter: %1").arg(error));
    if (!radioPort.open(&error))
        return fail(QStringLiteral("cannot open a pseudo-terminal for the radio: %1").arg(error));
    if (!meterPort.linkAsPort(portsDir, options.meterPort, &error))
        return fail(QStringLiteral("cannot write the meter's port link: %1").arg(error));
    if (!radioPort.linkAsPort(portsDir, options.rigPort, &error)) {
        meterPort.unlinkPort(portsDir, options.meterPort);
        return fail(QStringLiteral("cannot write the radio's port link: %1").arg(error));
    }

    StationModel station;
    station.setFrequencyMHz(options.frequencyMHz);
    station.setCarrierWatts(options.carrierWatts);
    station.setCarrierAlwaysOn(options.carrierAlwaysOn);
    station.setKeyed(options.radioKeyedAtStart);

    MeterResponder meter(
        meterPort, [&station] { return station.meterReading(); }, options.meterFault);
    if (options.garblePercent > 0 || options.journal) {
        meter.setReplyMix(std::make_unique<MeterReplyMix>(options.garblePercent,
                                                          QRandomGenerator::global()->generate()));
        if (options.journal)
            QObject::connect(
                &meter, &MeterResponder::replySent, &app, [](quint64 index, MixedReply kind) {
                    std::printf("meter-reply %llu %s\n", static_cast<unsigned long long>(index),
                                mixedReplyName(kind));
                    std::fflush(stdout);
                });
    }
    RadioResponder radio(radioPort, station);
    radio.setNeverTransmits(options.radioNeverTransmits);
    radio.setVanishAfter(options.radioVanishAfter);
    meter.setVanishAfter(options.meterVanishAfter);
    // A vanished port is gone for the client too: its link, and the terminal behind it.
    auto vanish = [&portsDir](PseudoTerminal &port, int portNumber, const char *name) {
        return [&port, &portsDir, portNumber, name](quint64 commands) {
            port.unlinkPort(portsDir, portNumber);
            port.close();
            std::printf("%s: vanished after %llu commands\n", name,
                        static_cast<unsigned long long>(commands));
            std::fflush(stdout);
        };
    };
    QObject::connect(&radio, &RadioResponder::vanished, &app,
                     vanish(radioPort, options.rigPort, "radio"));
    QObject::connect(&meter, &MeterResponder::vanished, &app,
                     vanish(meterPort, options.meterPort, "meter"));
    int exitCode = 0;
    auto portFailed = [&](const QString &why) {
        std::fprintf(stderr, "stationsim: %s\n", qPrintable(why));
        exitCode = 1;
        QCoreApplication::quit();
    };
    QObject::connect(&meter, &MeterResponder::portFailed, &app, portFailed);
    QObject::connect(&radio, &RadioResponder::portFailed, &app, portFailed);
    QObject::connect(
        &radio, &RadioResponder::commandIgnored, &app, [&radio](const QByteArray &text) {
            if (radio.commandsIgnored() <= kMostReportedRadioCommands)
                std::fprintf(stderr, "stationsim: radio: ignored unrecognised command \"%s\"\n",
                             qPrintable(shown(text)));
            if (radio.commandsIgnored() == kMostReportedRadioCommands)
                std::fprintf(stderr, "stationsim: radio: further unrecognised commands are ignored "
                                     "without a word\n");
        });

    if (options.traceRadio)
        QObject::connect(&radio, &RadioResponder::stationCommand, &app, [](const QByteArray &text) {
            std::printf("radio command: %s\n", qPrintable(shown(text)));
            std::fflush(stdout);
        });

    StationDdeServers ddeServers;
    if (options.ddeServers) {
        ddeServers =
            startStationDdeServers(QDBusConnection::sessionBus(), station, options.ddeFailOnce);
        for (const QString &problem : std::as_const(ddeServers.problems))
            std::fprintf(stderr, "stationsim: %s\n", qPrintable(problem));
        for (const auto &server : std::as_const(ddeServers.running))
            QObject::connect(server.get(), &StationDdeServer::commandIgnored, &app,
                             [server = server.get()](const QString &text) {
                                 if (server->commandsIgnored() <= kMostReportedRadioCommands)
                                     std::fprintf(stderr,
                                                  "stationsim: %s: refused command \"%s\"\n",
                                                  qPrintable(server->serviceName()),
                                                  qPrintable(shown(text.toUtf8())));
                             });
    }

    std::printf("meter: %s -> %s\n", qPrintable(meterPort.slavePath()),
                qPrintable(linkPath(portsDir, options.meterPort)));
    std::printf("radio: %s -> %s\n", qPrintable(radioPort.slavePath()),
                qPrintable(linkPath(portsDir, options.rigPort)));
    for (const QString &line : std::as_const(ddeServers.announcements))
        std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);

    // Joined after the serial devices are announced: starting the broker takes a moment.
    BrokerParty brokerParty(station);
    if (options.brokerParty) {
        QString why;
        if (brokerParty.join(&why))
            std::printf("broker: joined as the rig-control party\n");
        else // a notice like the DDE servers' one, not an error: the serial devices serve on
            std::printf("broker: not joined: %s\n", qPrintable(why));
        std::fflush(stdout);
    }

    app.exec();
    meterPort.unlinkPort(portsDir, options.meterPort);
    radioPort.unlinkPort(portsDir, options.rigPort);
    return exitCode;
}
