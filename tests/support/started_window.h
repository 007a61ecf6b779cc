#pragma once

#include "support/pty_meter.h"
#include "support/window_fixture.h"
#include "tarvoplot/shell/frm_main.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <memory>

// A main window started in a folder of its own on a pseudo-terminal meter, its messages
// recorded. The window goes first, before the meter and the folder it uses.
struct StartedWindow {
    QTemporaryDir dir;
    PtyMeter meter;
    MessageRecorder messages;
    std::unique_ptr<tarvo::frmMain> window;

    // False when the meter could not be started.
    bool start() {
        if (!meter.start(dir.path(), 1))
            return false;
        window = std::make_unique<tarvo::frmMain>(tarvo::ShellEnvironment{dir.path(), {}});
        window->StartUp();
        return true;
    }

    // A pick in the Parameters list, as the user makes it.
    void pickParameter(int index) {
        window->Combo2->setCurrentIndex(index);
        emit window->Combo2->activated(index);
    }
};
