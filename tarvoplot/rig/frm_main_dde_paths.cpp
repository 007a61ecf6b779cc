// The two control paths through DDE programs: Commander ("DXLabs") and HRD ("HRD").
#include "tarvoplot/rig/commander_rig_path.h"
#include "tarvoplot/rig/hrd_rig_path.h"
#include "tarvoplot/shell/frm_main.h"

namespace tarvo {

void frmMain::SweepViaCommander() {
    CommanderRigPath path(*this);
    RunSweep(path);
}

void frmMain::SweepViaHRD() {
    HrdRigPath path(*this);
    RunSweep(path);
}

} // namespace tarvo
