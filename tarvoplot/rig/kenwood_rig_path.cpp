#include "tarvoplot/rig/kenwood_rig_path.h"

#include "platform/serial/serial_comm.h"
#include "tarvoplot/rig/rig_commands.h"
#include "tarvoplot/shell/frm_main.h"

#include <QComboBox>

namespace tarvo {

namespace {
const QString RigPortMissing =
    QStringLiteral("Rig Com port not available. Check Com Port setting.");
} // namespace

bool KenwoodRigPath::Prepare() {
    SerialComm &port = *m_window.MSComm2;
    if (!port.isOpen()) {
        port.setCommPort(ComPortNumber(m_window.Combo8->currentText()));
        // A speed that is no speed (the box's caption "Baud") must not open at some other one.
        const bool settingsValid =
            port.setSettings(m_window.Combo7->currentText() + QStringLiteral(",n,8,1"));
        port.setRts(false);
        port.setDtr(false);
        if (!settingsValid || !port.open()) {
            m_window.ShowMessage(RigPortMissing);
            return false;
        }
    }
    if (auto mode = KenwoodModeNumber(m_window.Combo4->currentIndex()))
        m_window.RigMode = static_cast<int16_t>(*mode);
    return true;
}

bool KenwoodRigPath::write(const QByteArray &command) {
    if (command.isEmpty())
        return true;
    return m_window.MSComm2->write(command);
}

bool KenwoodRigPath::SetFreqMode(double tunedMHz) {
    // Both go out even if the first fails: a failing step is skipped, not fatal.
    const bool frequencySent = write(KenwoodSetFrequency(tunedMHz));
    const bool modeSent = write(KenwoodSetMode(m_window.RigMode));
    return frequencySent && modeSent;
}

bool KenwoodRigPath::Transmit() {
    return write(RigTransmitCommand(m_window.Combo6->currentText()));
}

bool KenwoodRigPath::Receive() {
    return write(RigReceiveCommand(m_window.Combo6->currentText()));
}

void KenwoodRigPath::Unkey() {
    write(RigUnkeyCommand());
}

void KenwoodRigPath::Finish() {
    m_window.MSComm2->close();
}

} // namespace tarvo
