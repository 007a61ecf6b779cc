// tarvoplot-soak: the sweep engine polling the station simulator's meter for a long time with a
// share of bad replies and a sweep now and then; prints what it cost and a verdict. No window.

#include "tools/soak/soak_options.h"
#include "tools/soak/soak_run.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvoplot-soak"));

    tarvo::soak::SoakOptions options;
    QString message;
    bool helpOnly = false;
    if (!tarvo::soak::ParseSoakOptions(QCoreApplication::arguments(), &options, &message,
                                       &helpOnly)) {
        std::fprintf(stderr, "tarvoplot-soak: %s\nTry 'tarvoplot-soak --help'.\n",
                     qPrintable(message));
        return 2;
    }
    if (helpOnly) {
        std::fputs(qPrintable(message), stdout);
        return 0;
    }
    tarvo::soak::SoakRun run(options);
    return run.run();
}
