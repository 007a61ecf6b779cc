/*
 * Turns the arguments of qelrig into a checked set of radio options, or into a message and the way
 * to exit. Help, version and parse errors are dealt with first, then the two required options,
 * then the optional ones. Values collect in a local copy that reaches the caller only once the
 * checks have passed. The radio's timeout and retries are not options: they follow from the kind
 * of port.
 */
#include "tools/qelrig/command_line.h"

#include "platform/hamlib/hamlib_models.h"

#include "platform/cli/standard_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace tarvo::qelrig {

namespace {

// Help text only: the polling rates, the reopen interval and the exit codes are written out by
// hand, so a change to one of them in the program has to be repeated here.
const char *const Description =
    "Joins the qelbridge broker on the D-Bus session bus as the rig-control party and drives one "
    "radio through Hamlib, so that Tarvo Plot's \"QEL\" path and any other broker client share "
    "it. Requested frequency, mode and PTT are applied to the radio, read back from it and "
    "reported in the rig object's state with OK; the radio's PTT is read ten times a second, its "
    "frequency and mode twice, and a change made at the radio is reported with RaiseUpdated. A "
    "radio that stops answering is reported on standard error, its PTT reported as -1 (not "
    "known), and it is reopened every 2 s, unkeyed first. When the broker goes, the radio is "
    "unkeyed and qelrig joins the next broker. SIGTERM, SIGINT or SIGHUP unkeys the radio, leaves "
    "the broker and exits.\n"
    "\n"
    "Examples:\n"
    "  qelrig --rig-model 2 --rig-port localhost:4532      (rigctld on this machine)\n"
    "  qelrig --rig-model 2014 --rig-port /dev/ttyUSB0 --rig-speed 9600\n"
    "\n"
    "Exit status:\n"
    "  0  stopped by SIGTERM, SIGINT or SIGHUP, the radio unkeyed\n"
    "  1  no session bus, or the broker could not be joined\n"
    "  2  bad options, or a rig model Hamlib does not know\n"
    "\n"
    "TARVO_HAMLIB_DEBUG=N (or --hamlib-debug N) shows Hamlib's own trace, 1 errors to 5 trace.";

} // namespace

// Both pointers must be valid. On Run the options are written and the message is left alone; on
// either exit the message is set and the options keep what they held.
CommandLineOutcome ParseQelRigCommandLine(const QStringList &arguments, QelRigOptions *options,
                                          QString *message) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption model(
        QStringLiteral("rig-model"),
        QStringLiteral("Hamlib's model number of the radio (rigctl --list shows them); 2 is "
                       "rigctld over the network."),
        QStringLiteral("N"));
    const QCommandLineOption port(
        QStringLiteral("rig-port"),
        QStringLiteral("The radio's serial device, or host:port of rigctld for model 2."),
        QStringLiteral("P"));
    const QCommandLineOption speed(
        QStringLiteral("rig-speed"),
        QStringLiteral("Serial speed in bit/s; the model's own when left out."),
        QStringLiteral("B"));
    const QCommandLineOption debug(QStringLiteral("hamlib-debug"),
                                   QStringLiteral("Hamlib's trace level, 0 (quiet) to 5."),
                                   QStringLiteral("N"));
    // The options have to be registered before the arguments are parsed, or the parser would
    // report them as unknown.
    parser.addOptions({model, port, speed, debug});

    auto error = [&](const QString &text) {
        *message = text;
        return CommandLineOutcome::ExitError;
    };
    // Comes before the check for required options, so that asking for help or the version does not
    // also demand a rig model and port.
    if (const auto early = ParseStandardOptions(parser, arguments, helpOption, versionOption)) {
        *message = early->message;
        return early->error ? CommandLineOutcome::ExitError : CommandLineOutcome::ExitOk;
    }
    if (!parser.isSet(model) || !parser.isSet(port))
        return error(QStringLiteral("--rig-model N and --rig-port P are both needed"));

    QelRigOptions parsed;
    bool ok = false;
    parsed.radio.model = parser.value(model).toInt(&ok);
    // toInt clears ok for text such as "abc" and for a number too large for an int; 0 converts
    // well and is caught by the second test.
    if (!ok || parsed.radio.model <= 0)
        return error(QStringLiteral("--rig-model must be a Hamlib model number, not \"%1\"")
                         .arg(parser.value(model)));
    // A well-formed number can still name no model, and finding that out here gives a clear
    // message before a radio is opened.
    if (!FindHamlibModel(parsed.radio.model))
        return error(QStringLiteral("Hamlib does not know rig model %1 (rigctl --list shows the "
                                    "models it knows)")
                         .arg(parsed.radio.model));
    // Trimming comes first, so a port given as blanks alone counts as empty and is refused.
    parsed.radio.port = parser.value(port).trimmed();
    if (parsed.radio.port.isEmpty())
        return error(QStringLiteral("--rig-port must name a device or host:port"));
    // Left out, the speed keeps the default of QelRigOptions. A given 0 is refused rather than
    // taken to mean that default.
    if (parser.isSet(speed)) {
        parsed.radio.speed = parser.value(speed).toInt(&ok);
        if (!ok || parsed.radio.speed <= 0)
            return error(QStringLiteral("--rig-speed must be a speed in bit/s, not \"%1\"")
                             .arg(parser.value(speed)));
    }
    // The port text decides, not the model number, so the timing follows the connection actually
    // named.
    if (IsNetworkPort(parsed.radio.port)) {
        // rigctld answers after its own tries at the radio; wait that long, but no retry.
        parsed.radio.timeoutMs = 2500;
        // One try of 2500 ms stays inside the broker's 3 s, while a second could bring the wait to
        // 5 s.
        parsed.radio.retries = 0;
    } else {
        // The broker waits 3 s for this party to take an event: a silent radio must fail first.
        parsed.radio.timeoutMs = 500;
        // Two tries of 500 ms come to about 1 s, well inside those 3 s.
        parsed.radio.retries = 1;
    }
    // The accepted range repeats the one in the option's help text, so the two have to change
    // together.
    if (parser.isSet(debug)) {
        const int level = parser.value(debug).toInt(&ok);
        if (!ok || level < 0 || level > 5)
            return error(QStringLiteral("--hamlib-debug must be 0 to 5, not \"%1\"")
                             .arg(parser.value(debug)));
        parsed.hamlibDebug = level;
    }
    *options = parsed;
    return CommandLineOutcome::Run;
}

} // namespace tarvo::qelrig
