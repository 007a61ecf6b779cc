/*
 * Turns the program's arguments into a CommandLine, a request for help or the version, or an error
 * text. WantsBatchSweep is a quick scan of the raw argv that needs no Qt object; ParseCommandLine
 * is the full pass. It fills a local result, checks which options go together, prepares the
 * configuration folder and hands the result over only on success. The help text is written by hand
 * beside the parser, so an option or default changed in one has to be changed in the other.
 */
#include "tarvoplot/shell/command_line.h"

#include "tarvoplot/shell/config_folder.h"
#include "tarvoplot/shell/parameter_names.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cmath>

namespace tarvo {

// The exit statuses listed here repeat the values of BatchExit in batch_sweep.h and must stay in
// step with them.
QString CommandLineHelp() {
    const QString options = QStringLiteral(
        "Usage: tarvoplot [options]\n"
        "Antenna plots from a Tarvo vector wattmeter and a computer-controlled transceiver.\n"
        "\n"
        "Options:\n"
        "  --config-dir DIR   keep config.ini and the port map folder ports/ in DIR\n"
        "                     (default: $XDG_CONFIG_HOME/tarvoplot, ~/.config/tarvoplot\n"
        "                     without it; the program's folder in its build tree)\n"
        "  --sweep            run one sweep without the window and exit: reads config.ini,\n"
        "                     sweeps on the stored control path and writes the results\n"
        "  --csv FILE         (with --sweep) the sweep data as CSV, one line per point\n"
        "  --s1p FILE         (with --sweep) the sweep data as a one-port Touchstone file\n"
        "  --image FILE       (with --sweep) a picture of the chart of the stored parameter:\n"
        "                     .png, .jpg, .bmp, .svg or .pdf\n"
        "  --parameters LIST  (with --image) the charts of the picture instead, 1 to 4 of\n"
        "                     rx, zphase, swr, rho, rl, smith, power (or the Parameters\n"
        "                     captions), comma-separated: from two on a grid in two\n"
        "                     columns, 900 x 480 pixels each; a .pdf has a page per chart\n"
        "                     (--sweep needs at least one of --csv, --s1p and --image)\n"
        "  --start MHZ        (with --sweep) first frequency, default 14.1\n"
        "  --stop MHZ         (with --sweep) last frequency, default 14.35\n"
        "  --step KHZ         (with --sweep) distance between points, default 50\n"
        "  --compare FILE     (as often as wanted) draw a saved sweep (our CSV or a one-port\n"
        "                     Touchstone .s1p file) under the sweep, each in its own colour\n"
        "                     and named in the legend: into the --image with --sweep, in the\n"
        "                     window as an entry of the session's sweeps\n"
        "  --marker MHZ       (as often as wanted) with --sweep print R, X, SWR, return loss,\n"
        "                     Q and the series L or C at that frequency after the summary;\n"
        "                     in the window place a marker there (six at most)\n"
        "  -h, --help         show this help and exit\n"
        "  -v, --version      show the version and exit\n"
        "\n"
        "Exit status of --sweep:\n"
        "  0  every point has a reading from the meter (of those a stopped sweep reached)\n"
        "  3  some points have no reading (the CSV is written; the count goes to stderr)\n"
        "  1  no point has a reading, the radio did not transmit or may still be\n"
        "     transmitting, a port was lost, or the sweep could not run (stderr says which)\n"
        "  2  a mistake on the command line\n"
        "\n"
        "Serial port N (\"Com0N\") is the device that DIR/ports/comN links to, or\n"
        "/dev/ttyS(N-1) when there is no such link.\n");
    // The folder depends on the program's place and the environment, so it is worked out at each
    // call and added after the fixed text.
    return options +
           QStringLiteral("\nWithout --config-dir this copy uses %1\n").arg(DefaultConfigDir());
}

// Order and repeats are kept: "swr,rx,swr" asks for three charts. `why` is written only on failure
// and must not be null.
std::optional<QList<int>> ParseParameterList(const QString &text, QString *why) {
    const QStringList names = text.split(u',');
    // The count is tested before the names, so five entries are refused for their number even if
    // one is also misspelt. Empty entries count too, because split() keeps them.
    if (names.size() > MaxImageCharts) {
        *why = QStringLiteral("%1 charts, but a picture holds at most %2")
                   .arg(names.size())
                   .arg(MaxImageCharts);
        return std::nullopt;
    }
    QList<int> charts;
    for (const QString &name : names) {
        const std::optional<int> index = ParameterIndexByName(name);
        if (!index) {
            *why = QStringLiteral("\"%1\" is no parameter; use %2")
                       .arg(name.trimmed(), ParameterShortNames().join(QStringLiteral(", ")));
            return std::nullopt;
        }
        charts << *index;
    }
    return charts;
}

// The match is exact, as in ParseCommandLine: "--sweep=1" does not count here and is an unknown
// option there.
bool WantsBatchSweep(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--sweep") == 0)
            return true;
    return false;
}

// Arguments are taken from left to right and the first decisive one wins: "--help --bogus" gives
// Help, while "--bogus --help" gives Error. `out` is written only for Run and `error` only for
// Error; Help and Version return before any folder is made.
CommandLineResult ParseCommandLine(const QStringList &arguments, CommandLine *out, QString *error) {
    CommandLine result;
    auto fail = [&](const QString &text) {
        *error = text;
        return CommandLineResult::Error;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (arg == u"-h" || arg == u"--help")
            return CommandLineResult::Help;
        if (arg == u"-v" || arg == u"--version")
            return CommandLineResult::Version;
        if (arg == u"--sweep") {
            result.batchSweep = true;
            continue;
        }
        // An argument without "=" comes back whole, so this serves both "--csv FILE" and
        // "--csv=FILE".
        const QString name = arg.section(u'=', 0, 0);
        const QStringList valued = {"--config-dir", "--csv",       "--s1p",  "--image",
                                    "--start",      "--stop",      "--step", "--compare",
                                    "--marker",     "--parameters"};
        if (!valued.contains(name))
            return fail(QStringLiteral("unknown option %1 (try --help)").arg(arg));
        QString value;
        // Only the first "=" separates: "--csv=a=b.csv" gives "a=b.csv". Without one the next
        // argument is the value whatever it looks like, so "--start -5" gets as far as the number
        // check and is refused there. The ++i keeps the loop from reading the value again as an
        // option.
        if (arg.contains(u'='))
            value = arg.section(u'=', 1);
        else if (i + 1 < arguments.size())
            value = arguments[++i];
        // Reached both by "--csv=" and by an option that ends the line with nothing after it.
        if (value.isEmpty())
            return fail(QStringLiteral("%1 needs a value").arg(name));
        // Given more than once, --compare and --marker add up; the other options keep their last
        // value.
        if (name == u"--config-dir") {
            result.configDir = value;
        } else if (name == u"--csv") {
            result.csvPath = value;
        } else if (name == u"--s1p") {
            result.s1pPath = value;
        } else if (name == u"--image") {
            result.imagePath = value;
        } else if (name == u"--compare") {
            result.comparePaths << value;
        } else if (name == u"--parameters") {
            QString why;
            const std::optional<QList<int>> charts = ParseParameterList(value, &why);
            if (!charts)
                return fail(QStringLiteral("--parameters %1: %2").arg(value, why));
            result.parameters = *charts;
        } else {
            // Whatever has no branch above is read as a number. A new option that takes text needs
            // its own branch as well as its entry in `valued`.
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok || !std::isfinite(number) || number < 0)
                return fail(QStringLiteral("%1 needs a number, not \"%2\"").arg(name, value));
            if (name == u"--marker")
                result.markersMHz << number;
            else if (name == u"--start")
                result.startMHz = number;
            else if (name == u"--stop")
                result.stopMHz = number;
            else if (number <= 0)
                return fail(QStringLiteral("--step must be more than 0 kHz"));
            else
                result.stepKHz = number;
        }
    }
    // The range can be judged only after the loop, since --stop may come before --start. Defaults
    // stand in for a missing end, so "--start 15" alone fails against the default stop of 14.35.
    // Equal ends pass. The optionals themselves stay empty, so the receiver still sees what was
    // not given.
    if (result.batchSweep) {
        const double start = result.startMHz.value_or(DefaultStartMHz);
        const double stop = result.stopMHz.value_or(DefaultStopMHz);
        if (stop < start)
            return fail(QStringLiteral("the range runs backwards: --stop %1 MHz is below --start "
                                       "%2 MHz")
                            .arg(stop)
                            .arg(start));
    }
    const bool writesFile =
        !result.csvPath.isEmpty() || !result.s1pPath.isEmpty() || !result.imagePath.isEmpty();
    // The optionals are tested for presence, not value, so "--start 0" counts as given. --compare,
    // --marker and --config-dir are left out because they also work with the window.
    const bool batchOnly = writesFile || !result.parameters.isEmpty() || result.startMHz ||
                           result.stopMHz || result.stepKHz;
    if (batchOnly && !result.batchSweep)
        return fail(QStringLiteral("--csv, --s1p, --image, --parameters, --start, --stop and "
                                   "--step go with --sweep"));
    // Tested before the missing-file rule below, so that "--sweep --parameters swr" is told about
    // --image in particular.
    if (!result.parameters.isEmpty() && result.imagePath.isEmpty())
        return fail(QStringLiteral("--parameters chooses the charts of the --image: give "
                                   "--image FILE too"));
    if (result.batchSweep && !writesFile)
        return fail(QStringLiteral("--sweep needs at least one of --csv, --s1p and --image"));
    // The folder comes last because MakeConfigFolder may create it: a mistaken command line leaves
    // nothing on the disk.
    if (result.configDir.isEmpty())
        result.configDir = DefaultConfigDir();
    if (!MakeConfigFolder(result.configDir)) {
        *error = QStringLiteral("cannot use %1 as the configuration folder").arg(result.configDir);
        return CommandLineResult::Error;
    }
    // A relative --config-dir is fixed against the working directory of this moment, so a later
    // change of directory does not move it.
    result.configDir = QFileInfo(result.configDir).absoluteFilePath();
    *out = result;
    return CommandLineResult::Run;
}

} // namespace tarvo
