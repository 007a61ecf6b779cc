#include "tarvoplot/shell/batch_sweep.h"

#include "platform/export/widget_export.h"
#include "platform/signals/quit_on_signals.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/sweep_picture.h"
#include "tarvoplot/compare/sweep_file.h"
#include "tarvoplot/rig/control_paths.h"
#include "tarvoplot/sweep/engine_thread.h"
#include "tarvoplot/sweep/marker_reading.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_summary.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <cstdio>

namespace tarvo {

namespace {

void tell(const QString &text) {
    std::fprintf(stderr, "tarvoplot: %s\n", qPrintable(text));
}

int failWith(const QString &text) {
    tell(text);
    return BatchExitFailed;
}

// The data files asked for on the command line: the CSV and the Touchstone file.
bool SaveDataFiles(const CommandLine &options, const SweepDataSet &sweep, QString *error) {
    return (options.csvPath.isEmpty() || SaveTextFile(options.csvPath, SweepCsv(sweep), error)) &&
           (options.s1pPath.isEmpty() ||
            SaveTextFile(options.s1pPath, SweepTouchstone(sweep), error));
}

// The choices of config.ini that the window would apply before a sweep.
struct BatchSettings {
    StationSettings station;
    StoredSettings stored;
};

BatchSettings ReadBatchSettings(const QString &configDir) {
    BatchSettings s;
    s.stored =
        DecodeSettings(ReadSettingsFile(QDir(configDir).filePath(QStringLiteral("config.ini"))));
    s.station = StationSettingsFrom(s.stored);
    return s;
}

// Runs one sweep on the engine's thread while this thread waits for it with its events served,
// so a signal (SIGTERM, SIGINT, SIGHUP) stops it at once. The points land in `sweep`.
SweepResult RunOnEngine(EngineThread &station, SweepDataSet &sweep, bool *stoppedBySignal) {
    SweepEngine &engine = station.engine();
    QEventLoop loop;
    SweepResult result;
    bool meterOpen = false;
    QObject::connect(&engine, &SweepEngine::meterPortOpened, &loop, [&](bool opened) {
        meterOpen = opened;
        loop.quit();
    });
    QObject::connect(&engine, &SweepEngine::pointDone, &loop,
                     [&](int index, PointOutcome outcome, const MeterValues &values) {
                         sweep.StoreOutcome(index, outcome, values);
                     });
    QObject::connect(&engine, &SweepEngine::sweepFinished, &loop, [&](const SweepResult &r) {
        result = r;
        loop.quit();
    });
    // A signal stops the sweep as Stop does: the point in progress ends unkeyed, and what was
    // measured is written.
    QuitOnSignals stopOnSignals([&] {
        *stoppedBySignal = true;
        engine.requestStop();
    });

    station.post([](SweepEngine &e) { e.openMeterPort(); });
    loop.exec();
    if (!meterOpen) {
        result.failed = true;
        result.messages << MeterPortMissingMessage();
        return result;
    }
    engine.clearStopRequest();
    if (*stoppedBySignal)
        engine.requestStop();
    station.post([plan = sweep](SweepEngine &e) { e.runSweep(plan); });
    loop.exec();
    return result;
}

} // namespace

int RunBatchSweep(const CommandLine &options) {
    if (!options.imagePath.isEmpty() &&
        !WidgetImageFormats().contains(QFileInfo(options.imagePath).suffix().toLower()))
        return failWith(QStringLiteral("--image: use a file ending in .%1")
                            .arg(WidgetImageFormats().join(QStringLiteral(", ."))));

    const BatchSettings settings = ReadBatchSettings(options.configDir);
    const QString path = settings.station.controlProgram;
    if (!ControlPathNames().contains(path))
        return failWith(
            QStringLiteral(
                "Control Pgm \"%1\" names no control path (%2); choose one in Setup mode.")
                .arg(path, ControlPathNames().join(QStringLiteral(", "))));

    // The window's range at start-up unless the command line gives one.
    SweepDataSet sweep;
    constexpr int ParameterItems = 7;
    sweep.SetRange(options.startMHz.value_or(DefaultStartMHz),
                   options.stopMHz.value_or(DefaultStopMHz),
                   options.stepKHz ? *options.stepKHz / 1000.0 : DefaultStepMHz);

    if (const auto note = RangeCutNote(sweep))
        tell(*note);

    // Every --compare file is an overlay in its own colour; a bad one ends the run before any
    // sweep, one outside the range is only told.
    ChartLayers layers;
    for (const QString &comparePath : options.comparePaths) {
        QString message;
        std::optional<ReferenceSweep> comparison = LoadReferenceSweep(comparePath, &message);
        if (!comparison)
            return failWith(message);
        const double low = std::min(sweep.StartFreq, GraphXValue(sweep, sweep.PointCount - 1));
        const double high = std::max(sweep.StartFreq, GraphXValue(sweep, sweep.PointCount - 1));
        if (const auto note = OutsideRangeNote(*comparison, low, high))
            tell(*note);
        const int n = int(layers.overlays.size());
        layers.overlays.push_back({std::move(*comparison), OverlayColor(n)});
    }

    bool stoppedBySignal = false;
    SweepResult result;
    {
        EngineThread station(options.configDir, {});
        station.engine().setSettings(settings.station);
        result = RunOnEngine(station, sweep, &stoppedBySignal);
    }
    if (result.ran && !result.failed && settings.stored.Sign.value_or(0) == 1)
        sweep.SignPass();

    // What the sweep found, whether or not it ran to its last point: the summary line, then
    // each resonance.
    for (const QString &line : SweepSummaryLines(sweep))
        std::printf("%s\n", qPrintable(line));
    for (const double mhz : options.markersMHz) {
        if (const auto marker = ReadMarker(sweep, mhz))
            std::printf("%s\n", qPrintable(MarkerLine(*marker)));
        else
            tell(QStringLiteral("--marker %1 MHz lies outside the measured points")
                     .arg(mhz, 0, 'f', 3));
    }
    std::fflush(stdout);
    const int attempted = sweep.AttemptedCount();
    const int measured = sweep.MeasuredPointCount();
    const bool failed = result.failed || result.carrierUnconfirmed || !result.ran;
    // Points measured before a failure are written all the same; a sweep that measured
    // nothing leaves no file that could pass for a result.
    QString error;
    bool written = measured == 0 || SaveDataFiles(options, sweep, &error);
    if (written && measured > 0 && !options.imagePath.isEmpty()) {
        SweepPictureStyle style;
        style.parameterIndex =
            ListIndexWithin(settings.stored.ParameterIndex.value_or(-1), ParameterItems);
        style.spline = settings.stored.Spline.value_or(0) == 1;
        style.layers = &layers;
        written = options.parameters.isEmpty()
                      ? SaveSweepPicture(sweep, style, options.imagePath, &error)
                      : SaveSweepGrid(sweep, {options.parameters.begin(), options.parameters.end()},
                                      style, options.imagePath, &error);
    }
    for (const QString &text : result.messages)
        tell(text);
    if (!written)
        tell(error);
    if (stoppedBySignal)
        tell(QStringLiteral("sweep stopped by a signal"));
    if (result.ran && attempted < sweep.PointCount)
        tell(QStringLiteral("the sweep stopped after %1 of %2 points")
                 .arg(attempted)
                 .arg(sweep.PointCount));
    const int missing = attempted - measured;
    if (missing > 0)
        tell(QStringLiteral("%1 of %2 points had no reading").arg(missing).arg(attempted));
    if (failed || !written)
        return BatchExitFailed;
    return BatchExitCode(attempted, missing);
}

int BatchExitCode(int points, int pointsWithoutReading) {
    if (points <= 0)
        return BatchExitFailed;
    if (pointsWithoutReading <= 0)
        return BatchExitOk;
    return pointsWithoutReading >= points ? BatchExitFailed : BatchExitSomeMissing;
}

} // namespace tarvo
