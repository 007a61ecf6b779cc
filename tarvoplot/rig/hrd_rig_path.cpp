#include "tarvoplot/rig/hrd_rig_path.h"

#include "platform/dde/dde_conversation.h"
#include "tarvoplot/rig/dde_commands.h"
#include "tarvoplot/rig/rig_commands.h"
#include "tarvoplot/rig/text8_link.h"
#include "tarvoplot/shell/frm_main.h"

#include <QComboBox>

namespace tarvo {

namespace {
const QString HrdMissing = QStringLiteral("HRD not running.");
} // namespace

QString HrdRigPath::failureMessage() const {
    return HrdMissing;
}

bool HrdRigPath::Prepare() {
    if (OpenText8Link(m_window, HrdApplication, HrdTopic, HrdItem))
        return true;
    m_window.ShowMessage(HrdMissing);
    return false;
}

bool HrdRigPath::SetFreqMode(double tunedMHz) {
    m_window.RigFreq = RigHertzText(tunedMHz);
    // XMIT Mode is read at every point; no selection keeps the text sent last.
    if (auto mode = HrdModeText(m_window.Combo4->currentIndex()))
        m_window.RigModeText = *mode;
    HRDSetFreqMode();
    return true;
}

void HrdRigPath::HRDSetFreqMode() {
    execute(HrdFreqCommand(m_window.RigFreq));
    execute(HrdModeCommand(m_window.RigModeText));
}

bool HrdRigPath::HRDTransmit() {
    return execute(HrdTransmitCommand());
}

bool HrdRigPath::HRDReceive() {
    return execute(HrdReceiveCommand());
}

bool HrdRigPath::execute(const QString &command) {
    return m_window.Text8Link && m_window.Text8Link->execute(command);
}

} // namespace tarvo
