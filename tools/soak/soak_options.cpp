/*
 * Turns the command line into SoakOptions in stages: syntax, help, the required duration, number
 * ranges, then stray arguments. The first stage that fails sets the message and ends the parse.
 * The caller's options are written only when every stage has passed, so a failed parse or a help
 * request leaves them as they were.
 */
#include "tools/soak/soak_options.h"

#include <QCommandLineParser>

namespace tarvo::soak {

// True with `helpOnly` set means `message` holds the help text and there is nothing to run; false
// means `message` holds the error.
bool ParseSoakOptions(const QStringList &arguments, SoakOptions *options, QString *message,
                      bool *helpOnly) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the Tarvo Plot sweep engine, without a window, against the station simulator's "
        "meter, with a "
        "share of garbled, short, long, late and missing replies and a sweep every few "
        "minutes. Prints resident memory, open descriptors, replies accepted and refused and "
        "the CPU share at the start and the end, then one verdict line. Exit status 0 when the "
        "verdict is PASS."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption minutes(QStringLiteral("minutes"),
                                     QStringLiteral("How long to run, in minutes."),
                                     QStringLiteral("M"));
    const QCommandLineOption garble(QStringLiteral("garble"),
                                    QStringLiteral("Share of bad meter replies, 0 to 100 percent."),
                                    QStringLiteral("PERCENT"), QStringLiteral("5"));
    const QCommandLineOption sweepEvery(QStringLiteral("sweep-every"),
                                        QStringLiteral("Minutes between sweeps (the first comes "
                                                       "after 20 seconds)."),
                                        QStringLiteral("MIN"), QStringLiteral("4"));
    const QCommandLineOption reportEvery(QStringLiteral("report-every"),
                                         QStringLiteral("Minutes between progress lines."),
                                         QStringLiteral("MIN"), QStringLiteral("5"));
    const QCommandLineOption stationsim(
        QStringLiteral("stationsim"),
        QStringLiteral("The station simulator to run; the one next to this program by default."),
        QStringLiteral("PATH"));
    parser.addOptions({minutes, garble, sweepEvery, reportEvery, stationsim});

    *helpOnly = false;
    // parse() reports errors and leaves the reaction to the caller, where process() would print
    // and exit by itself. The help option therefore has to be checked by hand below.
    if (!parser.parse(arguments)) {
        *message = parser.errorText();
        return false;
    }
    // Comes before the check for --minutes, so that --help works alone. An unknown option beside
    // it still fails above.
    if (parser.isSet(help)) {
        *helpOnly = true;
        *message = parser.helpText();
        return true;
    }
    // Reads one option as a number within low and high, both included. `out` is written only on
    // success, and the message names the option: "--garble 120" gives "--garble must be a number
    // from 0 to 100, not "120"".
    auto number = [&](const QCommandLineOption &option, double low, double high, double *out) {
        bool ok = false;
        const double v = parser.value(option).toDouble(&ok);
        if (!ok || !(v >= low && v <= high)) {
            *message = QStringLiteral("--%1 must be a number from %2 to %3, not \"%4\"")
                           .arg(option.names().constFirst())
                           .arg(low)
                           .arg(high)
                           .arg(parser.value(option));
            return false;
        }
        *out = v;
        return true;
    };
    // The one option that must be given. Without this check its empty value would fail as a bad
    // number instead of being called missing.
    if (!parser.isSet(minutes)) {
        *message = QStringLiteral("--minutes M is required");
        return false;
    }
    SoakOptions parsed;
    // || stops at the first bad value, so its message is not overwritten by a later one. Options
    // not given pass through the same check with their default text, such as "5" for --garble.
    if (!number(minutes, 0.1, 100000, &parsed.minutes) ||
        !number(garble, 0, 100, &parsed.garblePercent) ||
        !number(sweepEvery, 0.5, 100000, &parsed.sweepEveryMinutes) ||
        !number(reportEvery, 0.5, 100000, &parsed.reportEveryMinutes))
        return false;
    // Empty when the option is absent, as it has no default value here.
    parsed.stationsim = parser.value(stationsim);
    if (!parser.positionalArguments().isEmpty()) {
        *message =
            QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return false;
    }
    *options = parsed;
    return true;
}

} // namespace tarvo::soak
