// tarvoplot-soak: the real window, offscreen, polling the station simulator's meter for a long
// time with a share of bad replies and a sweep now and then; prints what it cost and a verdict.

#include "tools/soak/soak_options.h"
#include "tools/soak/soak_run.h"

#include "platform/ui/classic_metrics_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvoplot-soak"));

    tarvo::soak::SoakOptions options;
    QString message;
    bool helpOnly = false;
    if (!tarvo::soak::ParseSoakOptions(QApplication::arguments(), &options, &message, &helpOnly)) {
        std::fprintf(stderr, "tarvoplot-soak: %s\nTry 'tarvoplot-soak --help'.\n",
                     qPrintable(message));
        return 2;
    }
    if (helpOnly) {
        std::fputs(qPrintable(message), stdout);
        return 0;
    }
    QApplication::setStyle(
        new tarvo::ClassicMetricsStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    tarvo::soak::SoakRun run(options);
    return run.run();
}
