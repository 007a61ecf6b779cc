#include "tarvoplot/shell/batch_sweep.h"
#include "tarvoplot/shell/command_line.h"
#include "tarvoplot/shell/frm_main.h"

#include "platform/signals/quit_on_signals.h"
#include "platform/ui/classic_metrics_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>

int main(int argc, char **argv) {
    // Help and version need no display, nor does a batch sweep.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-h") == 0 || qstrcmp(argv[i], "--help") == 0) {
            std::fputs(qPrintable(tarvo::CommandLineHelp()), stdout);
            return 0;
        }
        if (qstrcmp(argv[i], "-v") == 0 || qstrcmp(argv[i], "--version") == 0) {
            std::printf("tarvoplot %s\n", TARVO_VERSION);
            return 0;
        }
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    tarvo::CommandLine options;
    QString error;
    switch (tarvo::ParseCommandLine(arguments, &options, &error)) {
    case tarvo::CommandLineResult::Run:
        break;
    case tarvo::CommandLineResult::Help:
        std::fputs(qPrintable(tarvo::CommandLineHelp()), stdout);
        return 0;
    case tarvo::CommandLineResult::Version:
        std::printf("tarvoplot %s\n", TARVO_VERSION);
        return 0;
    case tarvo::CommandLineResult::Error:
        std::fprintf(stderr, "tarvoplot: %s\n", qPrintable(error));
        return tarvo::BatchExitUsage;
    }

    // A batch sweep that writes only data files needs no display nor any window system; its
    // picture needs only a chart drawn offscreen.
    if (options.batchSweep && options.imagePath.isEmpty()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("tarvoplot"));
        return tarvo::RunBatchSweep(options);
    }
    const bool noPlatformChosen = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (options.batchSweep && noPlatformChosen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (noPlatformChosen && qEnvironmentVariableIsEmpty("DISPLAY") &&
             qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("tarvoplot: no display to open the window on (DISPLAY is not set); "
                   "--sweep runs a sweep without one\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvoplot"));
    QApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));

    if (options.batchSweep)
        return tarvo::RunBatchSweep(options);

    QApplication::setStyle(
        new tarvo::ClassicMetricsStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    tarvo::frmMain window(tarvo::ShellEnvironment{options.configDir, {}});
    // Ended from outside, the program leaves as closing its window does: carrier off,
    // settings written, ports closed, exit code 0.
    tarvo::QuitOnSignals closeOnSignals([&window] {
        window.close();
        // A message box may be open: the program ends all the same.
        QCoreApplication::exit(0);
    });
    window.show();
    // Saved sweeps and markers asked for on the command line, once the window is up.
    for (const QString &path : options.comparePaths)
        window.LoadComparison(path);
    for (double mhz : options.markersMHz)
        window.PlaceMarker(mhz);
    return app.exec();
}
