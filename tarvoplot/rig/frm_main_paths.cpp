// Dispatch of the control paths that are reached through other programs.
#include "platform/dde/dde_conversation.h"
#include "tarvoplot/shell/frm_main.h"

namespace tarvo {

void frmMain::RunOtherPath(const QString &controlProgram) {
    // Any text that names no path sweeps nothing: Run has then only cleared the data.
    if (controlProgram == u"QEL")
        SweepViaBroker();
    else if (controlProgram == u"DXLabs")
        SweepViaCommander();
    else if (controlProgram == u"HRD")
        SweepViaHRD();
    else if (controlProgram == u"Hamlib")
        SweepViaHamlib();
}

} // namespace tarvo
