#include "tarvoplot/rig/hamlib_rig_path.h"

#include "platform/hamlib/hamlib_messages.h"
#include "platform/serial/port_map.h"
#include "tarvoplot/rig/rig_commands.h"
#include "tarvoplot/sweep/sweep_engine.h"

#include <QRegularExpression>

namespace tarvo {

std::optional<HamlibMode> HamlibXmitMode(int xmitModeIndex) {
    switch (xmitModeIndex) {
    case 0:
        return HamlibMode::CW;
    case 1:
        return HamlibMode::AM;
    case 2:
        return HamlibMode::RTTY;
    default:
        return std::nullopt;
    }
}

QString HamlibPortPath(const QString &portText, const PortMap &portMap) {
    static const QRegularExpression portName(QStringLiteral("^\\s*com\\s*(\\d{1,2})\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = portName.match(portText);
    if (m.hasMatch())
        return portMap.devicePath(m.captured(1).toInt());
    return portText.trimmed();
}

HamlibRigPath::~HamlibRigPath() {
    // A sweep that ended on a failure never reached Finish; the rig closes all the same.
    Finish();
}

bool HamlibRigPath::Prepare() {
    const StationSettings station = m_engine.settings();
    if (const QString problem = HamlibRigSettingProblem(station.hamlibRig); !problem.isEmpty()) {
        m_engine.tell(problem);
        return false;
    }
    HamlibRadioSettings settings;
    settings.model = station.hamlibRig;
    m_port = HamlibPortPath(station.hamlibPort, PortMap(m_engine.configDir()));
    settings.port = m_port;
    if (m_port != station.hamlibPort.trimmed())
        settings.portLabel = QStringLiteral("%1 (%2)").arg(station.hamlibPort.trimmed(), m_port);
    m_portLabel = settings.portLabel.isEmpty() ? m_port : settings.portLabel;
    bool speedOk = false;
    const int speed = station.rigBaudRate.trimmed().toInt(&speedOk);
    settings.speed = speedOk && speed > 0 ? speed : 0; // "Baud": the model's own speed
    if (IsNetworkPort(m_port))
        settings.timeoutMs = 5000; // rigctld waits for the radio's own timeouts first
    QString error;
    if (!m_radio.open(settings, &error)) {
        m_engine.tell(error);
        return false;
    }
    if (auto mode = HamlibXmitMode(station.xmitModeIndex))
        m_mode = *mode;
    return true;
}

bool HamlibRigPath::check(bool ok, const QString &error) {
    if (!ok && m_failure.isEmpty())
        m_failure = QStringLiteral("Hamlib: %1 on %2 failed to %3.")
                        .arg(m_radio.description(), m_portLabel, error);
    return ok;
}

bool HamlibRigPath::SetFreqMode(double tunedMHz) {
    // Whole Hz by the same rule as every other path.
    const qint64 hertz = RigHertz(tunedMHz);
    QString error;
    if (!check(m_radio.setFrequency(hertz, &error), error) ||
        !check(m_radio.setMode(m_mode, &error), error))
        return false;
    // A wrong model, speed or port shows here, before anything is keyed: the radio ignored
    // the command, or answers something Hamlib reads as another frequency.
    const ReadBack<qint64> reported = m_radio.readFrequency();
    if (reported.status == ReadBackStatus::Failed)
        return check(false, QStringLiteral("read the frequency back (%1)").arg(reported.detail));
    if (reported.reported() && !RadioTookFrequency(hertz, reported.value)) {
        m_wrongRadio = true;
        if (m_failure.isEmpty())
            m_failure = RadioDidNotTakeFrequencyMessage(hertz, reported.value);
        return false;
    }
    return true;
}

bool HamlibRigPath::keyAndConfirm(bool transmit) {
    QString error;
    if (!check(m_radio.setPtt(transmit, &error), error))
        return false;
    // Where the backend can say, the radio's own word on the key; where it cannot (a dummy, a
    // line-keyed PTT) the sweep goes on and the end of the sweep says what it could not check.
    const ReadBack<bool> ptt = m_radio.readPtt();
    if (ptt.status == ReadBackStatus::Failed)
        return check(false, QStringLiteral("read PTT back (%1)").arg(ptt.detail));
    if (ptt.reported() && ptt.value != transmit)
        return check(false, transmit ? QStringLiteral("key the radio (it reports receive)")
                                     : QStringLiteral("unkey the radio (it reports transmit)"));
    return true;
}

bool HamlibRigPath::Transmit() {
    return keyAndConfirm(true);
}

bool HamlibRigPath::Receive() {
    return keyAndConfirm(false);
}

void HamlibRigPath::Unkey() {
    // PTT off cannot key a radio that is not keyed; the call is bounded by the rig's timeout.
    QString ignored;
    if (m_radio.isOpen())
        m_radio.setPtt(false, &ignored);
}

TransmitReading HamlibRigPath::ReadTransmitState() {
    if (!m_radio.isOpen())
        return {TransmitReading::Unknown, QStringLiteral("the rig is not open")};
    const ReadBack<bool> ptt = m_radio.readPtt();
    if (!ptt.reported())
        return {TransmitReading::Unknown, ptt.detail};
    return {ptt.value ? TransmitReading::Transmit : TransmitReading::Receive,
            QStringLiteral("Hamlib's PTT")};
}

void HamlibRigPath::Finish() {
    m_radio.close();
}

} // namespace tarvo
