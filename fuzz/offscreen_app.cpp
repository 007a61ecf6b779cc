/*
 * Selects Qt's offscreen platform first, because the QApplication constructor reads that variable.
 */
#include "fuzz/offscreen_app.h"

#include <QApplication>
#include <cstdlib>

namespace tarvo::fuzz {

void StartOffscreenApplication(int *argc, char ***argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
}

} // namespace tarvo::fuzz
