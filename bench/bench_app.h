#pragma once

#include <QApplication>

// Widgets need an application object; the benchmark's main does not make one.
inline void ensureApplication() {
    if (QCoreApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tarvoplot-bench";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}
