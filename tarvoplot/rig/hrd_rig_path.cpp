#include "tarvoplot/rig/hrd_rig_path.h"

#include "tarvoplot/rig/dde_commands.h"
#include "tarvoplot/rig/rig_commands.h"
#include "tarvoplot/rig/text8_link.h"
#include "tarvoplot/sweep/sweep_engine.h"

namespace tarvo {

namespace {
const QString HrdMissing = QStringLiteral("HRD not running.");
const QString Hrd = QStringLiteral("HRD");
} // namespace

bool HrdRigPath::Prepare() {
    if (OpenText8Link(m_engine, HrdApplication, HrdTopic, HrdItem))
        return true;
    m_engine.tell(HrdMissing);
    return false;
}

bool HrdRigPath::SetFreqMode(double tunedMHz) {
    m_engine.RigFreq = RigHertzText(tunedMHz);
    // XMIT Mode is read at every point; no selection keeps the text sent last.
    if (auto mode = HrdModeText(m_engine.settings().xmitModeIndex))
        m_engine.RigModeText = *mode;
    HRDSetFreqMode();
    return true;
}

void HrdRigPath::HRDSetFreqMode() {
    QString ignored;
    ExecuteOnText8Link(m_engine, Hrd, HrdFreqCommand(m_engine.RigFreq), &ignored);
    ExecuteOnText8Link(m_engine, Hrd, HrdModeCommand(m_engine.RigModeText), &ignored);
}

bool HrdRigPath::HRDTransmit() {
    return execute(HrdTransmitCommand());
}

bool HrdRigPath::HRDReceive() {
    return execute(HrdReceiveCommand());
}

bool HrdRigPath::execute(const QString &command) {
    QString failure;
    if (ExecuteOnText8Link(m_engine, Hrd, command, &failure))
        return true;
    // The first failure is the one the user hears of; the unkey after it may fail the same way.
    if (m_failure.isEmpty())
        m_failure = failure;
    return false;
}

} // namespace tarvo
