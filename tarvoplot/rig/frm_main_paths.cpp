// Dispatch of the control paths that are reached through other programs.
#include "tarvoplot/shell/frm_main.h"

namespace tarvo {

void frmMain::RunOtherPath(const QString &controlProgram) {
    // Any text that names no path sweeps nothing: Run has then only cleared the data.
    Q_UNUSED(controlProgram);
}

} // namespace tarvo
