#include "tarvoplot/shell/batch_sweep.h"

#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/export/widget_export.h"
#include "platform/ui/message_box.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_summary.h"

#include <QComboBox>
#include <QFileInfo>
#include <cstdio>

namespace tarvo {

namespace {

const QStringList ControlPaths = {"QEL", "DXLabs", "HRD", "Kenwood", "K2"};

int failWith(const QString &text) {
    std::fprintf(stderr, "tarvoplot: %s\n", qPrintable(text));
    return 1;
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
    window.StartUp();
    if (!messages.isEmpty())
        return failWith(messages.join(u'\n'));

    const QString path = window.Combo6->currentText();
    if (!ControlPaths.contains(path))
        return failWith(
            QStringLiteral(
                "Control Pgm \"%1\" names no control path (%2); choose one in Setup mode.")
                .arg(path, ControlPaths.join(QStringLiteral(", "))));

    SweepDataSet &sweep = window.Sweep;
    sweep.SetRange(options.startMHz.value_or(sweep.StartFreq),
                   options.stopMHz.value_or(sweep.StopFreq),
                   options.stepKHz ? *options.stepKHz / 1000.0 : sweep.StepFreq);

    if (!options.comparePath.isEmpty() && !window.LoadComparison(options.comparePath))
        return failWith(messages.join(u'\n'));

    window.cmdRun_Click();
    // What the sweep found, whether or not it ran to its last point.
    if (const auto summary = SummariseSwr(SweepReadings(sweep))) {
        std::printf("%s\n", qPrintable(SwrSummaryLine(*summary)));
        std::fflush(stdout);
    }
    if (!messages.isEmpty())
        return failWith(messages.join(u'\n'));

    QString error;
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
    return 0;
}

} // namespace tarvo
