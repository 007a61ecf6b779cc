#include "tarvoplot/shell/batch_sweep.h"

#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/export/widget_export.h"
#include "platform/signals/quit_on_signals.h"
#include "platform/ui/message_box.h"
#include "tarvoplot/rig/control_paths.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/sweep_csv.h"

#include <QComboBox>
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

} // namespace

int RunBatchSweep(const CommandLine &options) {
    if (!options.imagePath.isEmpty() &&
        !WidgetImageFormats().contains(QFileInfo(options.imagePath).suffix().toLower()))
        return failWith(QStringLiteral("--image: use a file ending in .%1")
                            .arg(WidgetImageFormats().join(QStringLiteral(", ."))));

    // The messages a user would see in boxes are the batch run's errors.
    QStringList messages;
    const MessageHandler previous = SetMessageHandler(
        [&](QWidget *, const QString &, const QString &text) { messages << text; });
    struct Restore {
        MessageHandler handler;
        ~Restore() { SetMessageHandler(handler); }
    } restore{previous};

    frmMain window(ShellEnvironment{options.configDir, {}});
    // A signal stops the sweep as Stop does: the point in progress ends unkeyed, and what was
    // measured is written. It is seen where the sweep handles events, between points.
    bool stoppedBySignal = false;
    QuitOnSignals stopOnSignals([&] {
        stoppedBySignal = true;
        window.cmdStop_Click();
    });
    window.StartUp();
    if (!messages.isEmpty())
        return failWith(messages.join(u'\n'));

    const QString path = window.Combo6->currentText();
    if (!ControlPathNames().contains(path))
        return failWith(
            QStringLiteral(
                "Control Pgm \"%1\" names no control path (%2); choose one in Setup mode.")
                .arg(path, ControlPathNames().join(QStringLiteral(", "))));

    SweepDataSet &sweep = window.Sweep;
    sweep.SetRange(options.startMHz.value_or(sweep.StartFreq),
                   options.stopMHz.value_or(sweep.StopFreq),
                   options.stepKHz ? *options.stepKHz / 1000.0 : sweep.StepFreq);

    window.cmdRun_Click();
    // Points measured before a failure are written all the same; a sweep that measured
    // nothing leaves no file that could pass for a result.
    QString error;
    if (!messages.isEmpty()) {
        if (window.pointsWithReading() > 0 &&
            !SaveTextFile(options.csvPath, SweepCsv(sweep), &error))
            tell(error);
        return failWith(messages.join(u'\n'));
    }
    if (!SaveTextFile(options.csvPath, SweepCsv(sweep), &error))
        return failWith(error);
    if (!options.imagePath.isEmpty()) {
        window.RedrawChart();
        QWidget *chart = window.Combo2->currentIndex() == 5
                             ? static_cast<QWidget *>(window.PepsoLite1)
                             : static_cast<QWidget *>(window.PesgoLite1);
        if (!SaveWidgetImage(chart, options.imagePath, &error))
            return failWith(error);
    }
    if (stoppedBySignal)
        tell(QStringLiteral("sweep stopped by a signal"));
    const int total = sweep.PointCount;
    const int missing = total - window.pointsWithReading();
    if (missing > 0)
        tell(QStringLiteral("%1 of %2 points had no reading from the meter")
                 .arg(missing)
                 .arg(total));
    return BatchExitCode(total, missing);
}

int BatchExitCode(int points, int pointsWithoutReading) {
    if (pointsWithoutReading <= 0)
        return BatchExitOk;
    return pointsWithoutReading >= points ? BatchExitFailed : BatchExitSomeMissing;
}

} // namespace tarvo
