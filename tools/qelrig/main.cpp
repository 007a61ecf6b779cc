// qelrig: the rig-control party of the qelbridge broker for any radio Hamlib drives.
//
// On start it prints "qelrig: joined the broker; <rig> on <port>" on standard output once it has
// joined (a caller can wait for it); problems with the radio go to standard error.

#include "platform/hamlib/hamlib_models.h"
#include "platform/signals/quit_on_signals.h"
#include "tools/qelrig/command_line.h"
#include "tools/qelrig/rig_control_party.h"

#include <QCoreApplication>
#include <cstdio>

using namespace tarvo;
using namespace tarvo::qelrig;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qelrig"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVO_VERSION));

    QelRigOptions options;
    QString message;
    switch (ParseQelRigCommandLine(QCoreApplication::arguments(), &options, &message)) {
    case CommandLineOutcome::ExitOk:
        std::fputs(qPrintable(message), stdout);
        return ExitStopped;
    case CommandLineOutcome::ExitError:
        std::fprintf(stderr, "qelrig: %s\nTry 'qelrig --help' for the options.\n",
                     qPrintable(message));
        return ExitUsage;
    case CommandLineOutcome::Run:
        break;
    }
    SetHamlibDebugLevel(options.hamlibDebug);

    QuitOnSignals quitOnSignals;
    if (!quitOnSignals.isInstalled()) {
        std::fprintf(stderr, "qelrig: cannot catch SIGTERM and SIGINT: %s\n",
                     qPrintable(quitOnSignals.error()));
        return ExitNoBroker;
    }

    RigControlParty party(options.radio, [](const QString &line) {
        std::fprintf(stderr, "qelrig: %s\n", qPrintable(line));
        std::fflush(stderr);
    });
    QString error;
    if (!party.start(&error)) {
        std::fprintf(stderr, "qelrig: cannot join the broker: %s\n", qPrintable(error));
        return ExitNoBroker;
    }
    std::printf("qelrig: joined the broker; %s on %s\n",
                qPrintable(HamlibModelName(options.radio.model)), qPrintable(options.radio.port));
    std::fflush(stdout);

    app.exec();
    party.stop(); // unkeyed and closed before the broker's objects are released
    return ExitStopped;
}
