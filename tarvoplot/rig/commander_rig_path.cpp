#include "tarvoplot/rig/commander_rig_path.h"

#include "platform/dde/dde_conversation.h"
#include "tarvoplot/rig/dde_commands.h"
#include "tarvoplot/rig/rig_commands.h"
#include "tarvoplot/rig/text8_link.h"
#include "tarvoplot/shell/frm_main.h"

#include <QComboBox>

namespace tarvo {

namespace {
const QString CommanderMissing = QStringLiteral("Commander not running.");
} // namespace

bool CommanderRigPath::Prepare() {
    if (OpenText8Link(m_window, CommanderApplication, CommanderTopic, CommanderItem))
        return true;
    m_window.ShowMessage(CommanderMissing);
    return false;
}

bool CommanderRigPath::SetFreqMode(double tunedMHz) {
    m_window.RigFreq = RigFreqText(tunedMHz);
    // XMIT Mode is read at every point; no selection keeps the text sent last.
    if (auto mode = CommanderModeText(m_window.Combo4->currentIndex()))
        m_window.RigModeText = *mode;
    UpdateXCVRFreqMode(m_window.RigFreq, m_window.RigModeText);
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
    execute(CommanderFreqModeCommand(theFreq, theMode));
}

bool CommanderRigPath::SetTransmit() {
    return execute(CommanderTransmitCommand());
}

bool CommanderRigPath::SetReceive() {
    return execute(CommanderReceiveCommand());
}

bool CommanderRigPath::execute(const QString &command) {
    return m_window.Text8Link && m_window.Text8Link->execute(command);
}

} // namespace tarvo
