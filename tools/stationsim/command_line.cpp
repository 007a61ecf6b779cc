/*
 * Turns the simulator's arguments into a checked SimOptions, or into a message and an exit
 * outcome. The options are declared first, then parsed together with the standard help and version
 * ones, then read one by one into a local copy. The first value that fails its check ends the
 * function with a text naming the option. The caller's options are written in a single step at the
 * end, so they are unchanged unless the outcome is Run.
 */
#include "tools/stationsim/command_line.h"

#include "platform/cli/standard_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <utility>

namespace tarvo::stationsim {

namespace {

// The check and its error text use this constant, but the help texts of both port options spell
// out 16 and must be changed along with it.
constexpr int kLastPort = 16;
constexpr double kHighestMHz = 1000.0;
// The help text of --power repeats this figure in words of its own.
constexpr double kMostWatts = 10000.0;

} // namespace

CommandLineOutcome parseCommandLine(const QStringList &arguments, SimOptions *options,
                                    QString *message) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Simulates the station for Tarvo Plot: a vector wattmeter and a Kenwood "
                       "or K2 radio, each on a pseudo-terminal linked as DIR/ports/comN, "
                       "Commander and HRD on the D-Bus session bus, and a dipole resonant near "
                       "14.2 MHz. The meter measures the antenna at the "
                       "frequency the radio is tuned to, while the radio is keyed. Runs until "
                       "SIGTERM or SIGINT, then removes its links."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption configDir(
        QStringLiteral("config-dir"),
        QStringLiteral("Config folder of tarvoplot; the port links go into its ports/ folder."),
        QStringLiteral("DIR"));
    const QCommandLineOption meterPort(QStringLiteral("meter-port"),
                                       QStringLiteral("Port number of the meter, 1 to 16."),
                                       QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption rigPort(
        QStringLiteral("rig-port"),
        QStringLiteral("Port number of the radio, 1 to 16, not the meter's."), QStringLiteral("M"),
        QStringLiteral("2"));
    const QCommandLineOption freq(
        QStringLiteral("freq"),
        QStringLiteral("Frequency in MHz the radio is tuned to until it is told another."),
        QStringLiteral("MHZ"), QStringLiteral("14.2"));
    const QCommandLineOption power(QStringLiteral("power"),
                                   QStringLiteral("Carrier power in watts, 0 to 10000."),
                                   QStringLiteral("W"), QStringLiteral("10"));
    // The names in the help come from the same list as the error text below, so a new fault mode
    // shows up in both.
    const QCommandLineOption fault(
        QStringLiteral("fault"),
        QStringLiteral("Meter misbehaviour: %1.").arg(meterFaultNames().join(QStringLiteral(", "))),
        QStringLiteral("MODE"), QStringLiteral("none"));
    const QCommandLineOption carrierAlwaysOn(
        QStringLiteral("carrier-always-on"),
        QStringLiteral("Keep the carrier on whatever the radio is told, so the meter measures "
                       "without a radio program."));
    const QCommandLineOption noDde(
        QStringLiteral("no-dde"),
        QStringLiteral("Do not serve Commander and HRD on the D-Bus session bus."));
    const QCommandLineOption noBroker(
        QStringLiteral("no-broker"),
        QStringLiteral("Do not join the broker as the rig-control party."));
    const QCommandLineOption garble(
        QStringLiteral("garble"),
        QStringLiteral("Make this share of the meter's replies bad, 0 to 100 percent: garbled, "
                       "short, long, late and missing in turn. Not with --fault."),
        QStringLiteral("PERCENT"), QStringLiteral("0"));
    const QCommandLineOption journal(
        QStringLiteral("journal"),
        QStringLiteral("Print \"meter-reply <index> <kind>\" for every meter command (needs "
                       "--garble); the kinds are good, garbled, short, long, late, missing and "
                       "after-late."));
    const QCommandLineOption ddeFailOnce(
        QStringLiteral("dde-fail-once"),
        QStringLiteral("The first Commander or HRD command starting with TEXT is answered with "
                       "an error: a key is acted on first (it reached the radio, its answer did "
                       "not), anything else is not."),
        QStringLiteral("TEXT"));
    const QCommandLineOption traceRadio(
        QStringLiteral("trace-radio"),
        QStringLiteral("Print \"radio command: <command>\" on standard output for every "
                       "command that tunes the radio, sets its mode or keys or unkeys it."));
    const QCommandLineOption radioKeyedAtStart(
        QStringLiteral("radio-keyed-at-start"),
        QStringLiteral("The radio is transmitting before any command: the meter shows power at "
                       "once, \"RX;\" unkeys it and \"SW20;\" toggles it off."));
    const QCommandLineOption radioNeverTransmits(
        QStringLiteral("radio-never-transmits"),
        QStringLiteral("The radio takes every command, keys included, and never transmits: the "
                       "meter reads 0 W and \"IF;\" reports receive."));
    const QCommandLineOption radioVanishAfter(
        QStringLiteral("radio-vanish-after"),
        QStringLiteral("After N commands on the radio port (queries and unknown ones count), its "
                       "pseudo-terminal closes and its link goes, as a pulled adapter; \"radio: "
                       "vanished after N commands\" goes to standard output."),
        QStringLiteral("N"));
    const QCommandLineOption meterVanishAfter(
        QStringLiteral("meter-vanish-after"),
        QStringLiteral("After N meter commands (each answered as usual), the meter's "
                       "pseudo-terminal closes and its link goes; \"meter: vanished after N "
                       "commands\" goes to standard output."),
        QStringLiteral("N"));
    // Each option has to be registered here before parsing: Qt rejects an unregistered one as
    // unknown on the command line, and value() or isSet() finds nothing for it.
    parser.addOptions({configDir, meterPort, rigPort, freq, power, fault, carrierAlwaysOn, noDde,
                       noBroker, garble, journal, ddeFailOnce, traceRadio, radioKeyedAtStart,
                       radioNeverTransmits, radioVanishAfter, meterVanishAfter});

    // Lets each check below set the message and return its outcome in one statement.
    auto error = [&](const QString &text) {
        *message = text;
        return CommandLineOutcome::ExitError;
    };
    // Has to come before the first value() or isSet() call, since those read the parsed result. It
    // also precedes the check for --config-dir, so that asking for help or the version needs no
    // other option.
    if (const auto early = ParseStandardOptions(parser, arguments, helpOption, versionOption)) {
        *message = early->message;
        return early->error ? CommandLineOutcome::ExitError : CommandLineOutcome::ExitOk;
    }

    SimOptions parsed;
    // A missing option and one given an empty text both arrive here as an empty string and are
    // refused alike.
    parsed.configDir = parser.value(configDir);
    if (parsed.configDir.isEmpty())
        return error(QStringLiteral("--config-dir DIR is required"));

    // Shared by the number conversions below; each call overwrites it, so it must be tested before
    // the next conversion.
    bool ok = false;
    // The default text "1" takes the same path as a typed value. "2.5" fails the conversion, while
    // "0" and "17" convert and then fail the range.
    parsed.meterPort = parser.value(meterPort).toInt(&ok);
    if (!ok || parsed.meterPort < 1 || parsed.meterPort > kLastPort)
        return error(QStringLiteral("--meter-port must be a whole number from 1 to %1, not \"%2\"")
                         .arg(kLastPort)
                         .arg(parser.value(meterPort)));

    parsed.rigPort = parser.value(rigPort).toInt(&ok);
    if (!ok || parsed.rigPort < 1 || parsed.rigPort > kLastPort)
        return error(QStringLiteral("--rig-port must be a whole number from 1 to %1, not \"%2\"")
                         .arg(kLastPort)
                         .arg(parser.value(rigPort)));
    // Defaults count as well: --meter-port 2 alone is refused, because the radio's port is 2
    // unless told otherwise.
    if (parsed.rigPort == parsed.meterPort)
        return error(QStringLiteral("--rig-port and --meter-port must differ, both are %1")
                         .arg(parsed.meterPort));

    parsed.frequencyMHz = parser.value(freq).toDouble(&ok);
    if (!ok || !(parsed.frequencyMHz > 0 && parsed.frequencyMHz <= kHighestMHz))
        return error(QStringLiteral("--freq must be a frequency in MHz above 0 and up to %1, not "
                                    "\"%2\"")
                         .arg(kHighestMHz)
                         .arg(parser.value(freq)));

    parsed.carrierWatts = parser.value(power).toDouble(&ok);
    // Unlike the frequency, zero is valid here: a carrier without power.
    if (!ok || !(parsed.carrierWatts >= 0 && parsed.carrierWatts <= kMostWatts))
        return error(QStringLiteral("--power must be from 0 to %1 watts, not \"%2\"")
                         .arg(kMostWatts)
                         .arg(parser.value(power)));

    // Empty when the name is unknown, so it must be tested before it is dereferenced.
    const auto mode = meterFaultFromName(parser.value(fault));
    if (!mode)
        return error(QStringLiteral("--fault must be one of %1, not \"%2\"")
                         .arg(meterFaultNames().join(QStringLiteral(", ")), parser.value(fault)));
    parsed.meterFault = *mode;
    parsed.garblePercent = parser.value(garble).toDouble(&ok);
    if (!ok || !(parsed.garblePercent >= 0 && parsed.garblePercent <= 100))
        return error(QStringLiteral("--garble must be a share from 0 to 100 percent, not \"%1\"")
                         .arg(parser.value(garble)));
    // Looks at whether --garble was given, not at its value, so --garble 0 with a real fault is
    // refused too. --garble with --fault none passes.
    if (parser.isSet(garble) && parsed.meterFault != MeterFault::None)
        return error(QStringLiteral("--garble and --fault cannot be combined"));
    parsed.journal = parser.isSet(journal);
    // Presence is again enough: --garble 0 --journal is a valid pair and gives a journal with no
    // share of bad replies asked for.
    if (parsed.journal && !parser.isSet(garble))
        return error(QStringLiteral("--journal needs --garble"));
    parsed.carrierAlwaysOn = parser.isSet(carrierAlwaysOn);
    // The two --no- switches are turned round here, so the fields say what is to run and are true
    // by default.
    parsed.ddeServers = !parser.isSet(noDde);
    parsed.brokerParty = !parser.isSet(noBroker);
    parsed.traceRadio = parser.isSet(traceRadio);
    parsed.ddeFailOnce = parser.value(ddeFailOnce);
    parsed.radioKeyedAtStart = parser.isSet(radioKeyedAtStart);
    parsed.radioNeverTransmits = parser.isSet(radioNeverTransmits);
    // Each switch works alone, but a radio cannot start out transmitting and also never transmit.
    if (parsed.radioKeyedAtStart && parsed.radioNeverTransmits)
        return error(QStringLiteral("--radio-keyed-at-start and --radio-never-transmits cannot "
                                    "be combined"));
    // Each pair ties an option to the field it fills, by pointer, so both counts share one check
    // and the results land in `parsed`.
    for (const auto &[option, count] : {std::pair{&radioVanishAfter, &parsed.radioVanishAfter},
                                        std::pair{&meterVanishAfter, &parsed.meterVanishAfter}}) {
        // Leaves the field at its SimOptions default when the option was not given.
        if (!parser.isSet(*option))
            continue;
        *count = parser.value(*option).toULongLong(&ok);
        // Zero is refused rather than taken as "never"; leaving the option out is the way to ask
        // for that. Each option has one name, so constFirst() gives the text the user typed after
        // the dashes.
        if (!ok || *count == 0)
            return error(QStringLiteral("--%1 must be a whole number of commands from 1, not "
                                        "\"%2\"")
                             .arg(option->names().constFirst(), parser.value(*option)));
    }

    *options = parsed;
    // The message is left untouched on this path, so callers should read it only for the two exit
    // outcomes.
    return CommandLineOutcome::Run;
}

} // namespace tarvo::stationsim
