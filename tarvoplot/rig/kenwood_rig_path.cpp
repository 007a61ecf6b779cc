#include "tarvoplot/rig/kenwood_rig_path.h"

#include "platform/serial/serial_comm.h"
#include "tarvoplot/rig/rig_commands.h"
#include "tarvoplot/shell/port_list.h"
#include "tarvoplot/sweep/sweep_engine.h"

#include <QDeadlineTimer>

namespace tarvo {

namespace {
const QString RigPortMissing =
    QStringLiteral("Rig Com port not available. Check Com Port setting.");
const QString RigPortFailed = QStringLiteral("The rig port %1 failed during the sweep (%2).");
// How long a radio may take to answer its status query, in steps of the read.
constexpr int InformationWaitMs = 300;
constexpr int InformationPollMs = 20;
// "IF" + 11 frequency digits + 5 step blanks + 5 offset + RIT + XIT + 3 memory: the transmit
// flag follows, in the Kenwood and the K2 answer alike.
constexpr int TransmitFlagOffset = 28;
} // namespace

std::optional<bool> KenwoodTransmitFlag(const QByteArray &received) {
    qsizetype end = received.lastIndexOf(';');
    while (end >= 0) {
        const qsizetype start = received.lastIndexOf("IF", end);
        if (start < 0)
            return std::nullopt;
        if (end - start > TransmitFlagOffset) {
            const char flag = received.at(start + TransmitFlagOffset);
            if (flag == '0' || flag == '1')
                return flag == '1';
        }
        end = received.lastIndexOf(';', start);
    }
    return std::nullopt;
}

QString KenwoodRigPath::portLabel() const {
    const QString name = m_engine.settings().rigComPort.trimmed();
    return m_device.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, m_device);
}

bool KenwoodRigPath::Prepare() {
    const StationSettings s = m_engine.settings();
    m_controlProgram = s.controlProgram;
    SerialComm &port = *m_engine.MSComm2;
    if (!port.isOpen()) {
        port.setCommPort(ComPortNumber(s.rigComPort));
        // A speed that is no speed (the box's caption "Baud") must not open at some other one.
        const bool settingsValid = port.setSettings(s.rigBaudRate + QStringLiteral(",n,8,1"));
        port.setRts(false);
        port.setDtr(false);
        if (!settingsValid || !port.open()) {
            m_engine.tell(RigPortMissing);
            return false;
        }
    }
    // Named as opened: once a port has vanished, its link may lead nowhere or somewhere else.
    m_device = port.devicePath();
    if (auto mode = KenwoodModeNumber(s.xmitModeIndex))
        m_engine.RigMode = static_cast<int16_t>(*mode);
    return true;
}

bool KenwoodRigPath::StartUnkeyed() {
    // The K2 keys and unkeys with one toggle: from a radio already transmitting, the sweep's
    // first "SW20;" would unkey and its second key, and the sweep would end on the air.
    if (m_controlProgram != u"K2")
        return true;
    return write(RigUnkeyCommand());
}

bool KenwoodRigPath::write(const QByteArray &command) {
    if (command.isEmpty())
        return true;
    if (m_engine.MSComm2->write(command))
        return true;
    if (m_failure.isEmpty()) {
        const QString why = m_engine.MSComm2->errorString();
        m_failure = RigPortFailed.arg(portLabel(), why.isEmpty() ? QStringLiteral("closed") : why);
    }
    return false;
}

bool KenwoodRigPath::SetFreqMode(double tunedMHz) {
    return write(KenwoodSetFrequency(tunedMHz)) && write(KenwoodSetMode(m_engine.RigMode));
}

bool KenwoodRigPath::Transmit() {
    return write(RigTransmitCommand(m_controlProgram));
}

bool KenwoodRigPath::Receive() {
    return write(RigReceiveCommand(m_controlProgram));
}

void KenwoodRigPath::Unkey() {
    write(RigUnkeyCommand());
}

TransmitReading KenwoodRigPath::ReadTransmitState() {
    SerialComm &port = *m_engine.MSComm2;
    if (!port.isOpen())
        return {TransmitReading::Unknown, QStringLiteral("the rig port is closed")};
    port.discardInput();
    if (!port.write(QByteArrayLiteral("IF;")))
        return {TransmitReading::Unknown, QStringLiteral("the rig port failed")};
    QByteArray received;
    StopFlag never;
    for (int waited = 0; waited < InformationWaitMs; waited += InformationPollMs) {
        m_engine.clock().sleep(InformationPollMs, never);
        received += port.readAll();
        if (auto transmitting = KenwoodTransmitFlag(received))
            return {*transmitting ? TransmitReading::Transmit : TransmitReading::Receive,
                    QStringLiteral("the radio's answer to IF;")};
    }
    return {TransmitReading::Unknown, QStringLiteral("the radio does not answer IF;")};
}

void KenwoodRigPath::Finish() {
    m_engine.MSComm2->close();
}

} // namespace tarvo
