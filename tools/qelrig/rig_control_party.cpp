#include "tools/qelrig/rig_control_party.h"

#include "qelbridge/interface/qelbridge_enums.h"
#include "tools/qelrig/qel_modes.h"

#include <QDBusConnection>

namespace tarvo::qelrig {

namespace {
const QString ReceiverPath = QStringLiteral("/qelrig/rig");
constexpr int PollIntervalMs = 500;
constexpr int RetryIntervalMs = 2000;
} // namespace

RigControlParty::RigControlParty(HamlibRadioSettings radio, Log log, QObject *parent)
    : QObject(parent), m_settings(std::move(radio)), m_log(std::move(log)) {
    m_pollTimer.setInterval(PollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &RigControlParty::poll);
    m_retryTimer.setInterval(RetryIntervalMs);
    connect(&m_retryTimer, &QTimer::timeout, this, &RigControlParty::reopen);
}

RigControlParty::~RigControlParty() {
    stop();
}

bool RigControlParty::start(QString *error) {
    if (!qelbridge::JoinAsParty(
            QDBusConnection::sessionBus(), ReceiverPath, qelbridge::kCallTimeoutMs,
            [this](const QString &event) { onEvent(event); }, &m_link, error))
        return false;
    if (openRadio(true))
        m_pollTimer.start();
    else
        m_retryTimer.start();
    return true;
}

void RigControlParty::stop() {
    m_pollTimer.stop();
    m_retryTimer.stop();
    if (m_radio.isOpen()) {
        QString error;
        if (!m_radio.setPtt(false, &error))
            m_log(QStringLiteral("cannot unkey the radio on the way out: %1").arg(error));
        m_radio.close();
    }
    if (m_link.rig && m_transmit)
        m_link.rig->rig().setPTT(qelbridge::qelPTTRX);
    m_transmit = false;
}

bool RigControlParty::openRadio(bool reportFailure) {
    QString error;
    if (!m_radio.open(m_settings, &error)) {
        if (reportFailure || !m_lossReported)
            m_log(error + QStringLiteral(" Retrying every %1 s.").arg(RetryIntervalMs / 1000));
        m_lossReported = true;
        return false;
    }
    // Whatever keyed it before we lost it, the carrier goes off now.
    if (!m_radio.setPtt(false, &error)) {
        lost(error);
        return false;
    }
    if (m_lossReported)
        m_log(
            QStringLiteral("%1 on %2 answers again.").arg(m_radio.description(), m_settings.port));
    m_lossReported = false;
    poll();
    return m_radio.isOpen();
}

void RigControlParty::reopen() {
    if (m_inEvent)
        return;
    if (openRadio(false)) {
        m_retryTimer.stop();
        m_pollTimer.start();
    }
}

void RigControlParty::lost(const QString &error) {
    if (!m_lossReported)
        m_log(QStringLiteral("%1 on %2 stopped answering (%3); retrying every %4 s.")
                  .arg(m_radio.description(), m_settings.port, error)
                  .arg(RetryIntervalMs / 1000));
    m_lossReported = true;
    m_radio.close();
    m_pollTimer.stop();
    m_retryTimer.start();
    // Nothing can key a radio we cannot reach; say so to the other parties.
    if (m_transmit)
        reportState(m_hertz, m_qelMode, false);
}

void RigControlParty::onEvent(const QString &event) {
    // Requests are read back from the rig object while the broker waits for this handler;
    // property reads raise nothing, so plain blocking calls are safe here.
    m_inEvent = true;
    if (event == u"RaiseFreq")
        applyFrequency();
    else if (event == u"RaiseMode")
        applyMode();
    else if (event == u"RaisePTT")
        applyPtt();
    m_inEvent = false;
}

void RigControlParty::applyFrequency() {
    const double mhz = m_link.rig->rig().newFreq();
    if (!(mhz > 0) || !m_radio.isOpen())
        return;
    QString error;
    if (!m_radio.setFrequency(HertzOfMHz(mhz), &error))
        return lost(error);
    reportState(HertzOfMHz(mhz), m_qelMode, m_transmit);
    reportOk();
}

void RigControlParty::applyMode() {
    const int code = m_link.rig->rig().newMode();
    const auto mode = HamlibModeOfQel(code);
    if (!mode || !m_radio.isOpen())
        return;
    QString error;
    if (!m_radio.setMode(*mode, &error))
        return lost(error);
    reportState(m_hertz, code, m_transmit);
    reportOk();
}

void RigControlParty::applyPtt() {
    const bool transmit = m_link.rig->rig().newPTT() == qelbridge::qelPTTTX;
    if (!m_radio.isOpen()) {
        if (m_transmit)
            reportState(m_hertz, m_qelMode, false);
        return;
    }
    QString error;
    if (!m_radio.setPtt(transmit, &error)) {
        // A key whose answer was lost may still have keyed the radio: one unkey goes after it.
        QString ignored;
        m_radio.setPtt(false, &ignored);
        return lost(error);
    }
    reportState(m_hertz, m_qelMode, transmit);
    reportOk();
}

void RigControlParty::poll() {
    if (m_inEvent || !m_radio.isOpen())
        return;
    QString error;
    const auto hertz = m_radio.frequency(&error);
    const auto mode = hertz ? m_radio.mode(&error) : std::nullopt;
    const auto transmit = mode ? m_radio.ptt(&error) : std::nullopt;
    if (!transmit)
        return lost(error);
    // A mode the broker names with a narrow and a wide code stays as it was requested.
    int qelMode = m_qelMode;
    const auto reported = HamlibModeOfQel(m_qelMode);
    if (!reported || *reported != *mode)
        qelMode = QelModeOfHamlib(*mode).value_or(m_qelMode);
    if (*hertz == m_hertz && qelMode == m_qelMode && *transmit == m_transmit)
        return;
    reportState(*hertz, qelMode, *transmit);
    qelbridge::waitServingEvents(m_link.rig->rig().SetUpdated());
}

void RigControlParty::reportState(qint64 hertz, int qelMode, bool transmit) {
    auto &rig = m_link.rig->rig();
    if (hertz != m_hertz && hertz > 0)
        rig.setFreq(static_cast<double>(hertz) / 1e6);
    if (qelMode != m_qelMode && qelMode >= 0)
        rig.setMode(qelMode);
    if (transmit != m_transmit)
        rig.setPTT(transmit ? qelbridge::qelPTTTX : qelbridge::qelPTTRX);
    m_hertz = hertz;
    m_qelMode = qelMode;
    m_transmit = transmit;
}

void RigControlParty::reportOk() {
    // SetOK raises OK to every subscriber, this one included: wait with events served.
    qelbridge::waitServingEvents(m_link.rig->rig().SetOK());
}

} // namespace tarvo::qelrig
