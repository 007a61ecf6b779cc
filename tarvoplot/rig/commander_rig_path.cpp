#include "tarvoplot/rig/commander_rig_path.h"

#include "tarvoplot/rig/dde_commands.h"
#include "tarvoplot/rig/rig_commands.h"
#include "tarvoplot/rig/text8_link.h"
#include "tarvoplot/sweep/sweep_engine.h"

namespace tarvo {

namespace {
const QString CommanderMissing = QStringLiteral("Commander not running.");
const QString Commander = QStringLiteral("Commander");
} // namespace

bool CommanderRigPath::Prepare() {
    if (OpenText8Link(m_engine, CommanderApplication, CommanderTopic, CommanderItem))
        return true;
    m_engine.tell(CommanderMissing);
    return false;
}

bool CommanderRigPath::SetFreqMode(double tunedMHz) {
    m_engine.RigFreq = RigFreqText(tunedMHz);
    // XMIT Mode is read at every point; no selection keeps the text sent last.
    if (auto mode = CommanderModeText(m_engine.settings().xmitModeIndex))
        m_engine.RigModeText = *mode;
    UpdateXCVRFreqMode(m_engine.RigFreq, m_engine.RigModeText);
    return true;
}

// A refused key or unkey does not stop the sweep, but the engine hears of it: after either
// it sends one more receive, in case the carrier is on.
bool CommanderRigPath::Transmit() {
    return SetTransmit();
}

bool CommanderRigPath::Receive() {
    return SetReceive();
}

void CommanderRigPath::UpdateXCVRFreqMode(const QString &theFreq, const QString &theMode) {
    QString ignored;
    ExecuteOnText8Link(m_engine, Commander, CommanderFreqModeCommand(theFreq, theMode), &ignored);
}

bool CommanderRigPath::SetTransmit() {
    return execute(CommanderTransmitCommand());
}

bool CommanderRigPath::SetReceive() {
    return execute(CommanderReceiveCommand());
}

bool CommanderRigPath::execute(const QString &command) {
    QString failure;
    if (ExecuteOnText8Link(m_engine, Commander, command, &failure))
        return true;
    m_failure = failure;
    return false;
}

} // namespace tarvo
