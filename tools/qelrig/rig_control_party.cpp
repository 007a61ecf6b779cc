#include "tools/qelrig/rig_control_party.h"

#include "platform/hamlib/hamlib_messages.h"

#include "qelbridge/interface/qelbridge_enums.h"
#include "qelbridge/interface/qelbridge_names.h"
#include "tools/qelrig/qel_modes.h"
#include "tools/qelrig/rigctld_cache.h"

#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QThread>
#include <hamlib/rig.h>

#include <limits>

namespace tarvo::qelrig {

namespace {
const QString ReceiverPath = QStringLiteral("/qelrig/rig");
// PTT is read every tick, frequency and mode every FullPollTicks: a carrier switched at the
// radio is reported within about a tick.
constexpr int PollIntervalMs = 100;
constexpr int FullPollTicks = 5;
constexpr int RetryIntervalMs = 2000;
constexpr int RigctldCacheTimeoutMs = 1000;
// How long a PTT read-back may show the state before the command, and how often it is read.
constexpr int PttSettleMs = 600;
constexpr int PttRereadMs = 20;
// Nothing reported yet: every state property is written at the next report.
constexpr int PttNotReported = std::numeric_limits<int>::min();

// Whether a Hamlib error text ends with Hamlib's words for `code`.
bool hamlibSaid(const QString &error, int code) {
    return error.endsWith(QString::fromLocal8Bit(rigerror2(code)).trimmed());
}
} // namespace

RigControlParty::RigControlParty(HamlibRadioSettings radio, Log log, QObject *parent)
    : QObject(parent), m_settings(std::move(radio)), m_log(std::move(log)), m_ptt(PttNotReported) {
    m_pollTimer.setInterval(PollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &RigControlParty::poll);
    m_retryTimer.setInterval(RetryIntervalMs);
    connect(&m_retryTimer, &QTimer::timeout, this, &RigControlParty::reopen);
    m_brokerWatcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(&m_brokerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                onBrokerOwnerChanged(newOwner);
            });
}

RigControlParty::~RigControlParty() {
    stop();
}

bool RigControlParty::start(QString *error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_brokerWatcher.setConnection(bus);
    m_brokerWatcher.addWatchedService(QString::fromLatin1(qelbridge::kServiceName));
    if (!join(error))
        return false;
    if (openRadio(true))
        m_pollTimer.start();
    else
        m_retryTimer.start();
    return true;
}

void RigControlParty::dropLink() {
    // The receiver may be the one whose event is being handled further up the stack.
    if (m_link.receiver)
        m_link.receiver.release()->deleteLater();
    m_link = {};
}

bool RigControlParty::join(QString *error) {
    dropLink();
    if (!qelbridge::JoinAsParty(
            QDBusConnection::sessionBus(), ReceiverPath, qelbridge::kCallTimeoutMs,
            [this](const QString &event) { onEvent(event); }, &m_link, error)) {
        dropLink();
        return false;
    }
    // A new broker knows nothing: everything is reported afresh.
    const qint64 hertz = std::exchange(m_hertz, 0);
    const int qelMode = std::exchange(m_qelMode, -1);
    const int ptt = std::exchange(m_ptt, PttNotReported);
    reportState(hertz, qelMode, ptt == PttNotReported ? qelbridge::kPttUnknown : ptt);
    return true;
}

void RigControlParty::onBrokerOwnerChanged(const QString &newOwner) {
    if (!newOwner.isEmpty()) {
        if (m_link.rig)
            return;
        QString error;
        if (join(&error))
            m_log(QStringLiteral("joined the broker again."));
        else
            m_log(QStringLiteral("cannot join the broker again: %1").arg(error));
        return;
    }
    // Nobody can ask for an unkey now: the carrier goes off.
    dropLink();
    m_log(QStringLiteral("the broker has gone; the radio is unkeyed and qelrig waits for a "
                         "broker to join again."));
    if (m_radio.isOpen()) {
        QString error;
        if (!m_radio.setPtt(false, &error) && !refusedPtt(error))
            lost(error);
    }
}

void RigControlParty::stop() {
    m_pollTimer.stop();
    m_retryTimer.stop();
    if (m_radio.isOpen()) {
        QString error;
        if (!m_radio.setPtt(false, &error) && !refusedPtt(error))
            m_log(QStringLiteral("cannot unkey the radio on the way out: %1").arg(error));
        m_radio.close();
    }
    // Leaving the bus ends our report; the broker then reads PTT as unknown.
    dropLink();
}

bool RigControlParty::openRadio(bool reportFailure) {
    QString error;
    if (!m_radio.open(m_settings, &error)) {
        if (reportFailure || !m_lossReported)
            m_log(error + QStringLiteral(" Retrying every %1 s.").arg(RetryIntervalMs / 1000));
        m_lossReported = true;
        return false;
    }
    if (IsNetworkPort(m_settings.port) &&
        !TurnOffRigctldCache(m_settings.port, RigctldCacheTimeoutMs, &error) &&
        !std::exchange(m_cacheReported, true))
        m_log(QStringLiteral("rigctld at %1 keeps answering from its cache (%2): a PTT switched "
                             "at the radio may be reported up to half a second late.")
                  .arg(m_settings.port, error));
    // Whatever keyed it before we lost it, the carrier goes off now.
    if (!m_radio.setPtt(false, &error) && !refusedPtt(error)) {
        lost(error);
        return false;
    }
    if (m_lossReported)
        m_log(
            QStringLiteral("%1 on %2 answers again.").arg(m_radio.description(), m_settings.port));
    m_lossReported = false;
    m_pollTick = 0;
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

bool RigControlParty::refusedPtt(const QString &error) {
    // HamlibRadio words rigctld's "Invalid parameter" to a PTT command as the hint itself.
    const bool noPttType = error.endsWith(RigctldNoPttTypeHint());
    if (!noPttType && !hamlibSaid(error, -RIG_EINVAL))
        return false;
    if (IsNetworkPort(m_settings.port) && !std::exchange(m_pttTypeReported, true))
        m_log(RigctldNoPttTypeHint());
    return true;
}

std::optional<int> RigControlParty::readPtt() {
    QString error;
    if (const auto transmit = m_radio.ptt(&error))
        return *transmit ? qelbridge::qelPTTTX : qelbridge::qelPTTRX;
    // A radio that answers but cannot tell its PTT (no PTT type) is not lost.
    if (hamlibSaid(error, -RIG_ENAVAIL) || hamlibSaid(error, -RIG_ENIMPL) ||
        hamlibSaid(error, -RIG_EINVAL))
        return qelbridge::kPttUnknown;
    lost(error);
    return std::nullopt;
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
    // Keyed or not, a radio we cannot reach cannot tell: never say receive.
    reportState(m_hertz, m_qelMode, qelbridge::kPttUnknown);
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
    reportState(HertzOfMHz(mhz), m_qelMode, m_ptt);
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
    reportState(m_hertz, code, m_ptt);
    reportOk();
}

void RigControlParty::applyPtt() {
    const bool transmit = m_link.rig->rig().newPTT() == qelbridge::qelPTTTX;
    if (!m_radio.isOpen()) {
        // An answer all the same: the client learns that nobody can say.
        reportState(m_hertz, m_qelMode, qelbridge::kPttUnknown, true);
        return;
    }
    QString error;
    if (!m_radio.setPtt(transmit, &error) && !refusedPtt(error)) {
        // A key whose answer was lost may still have keyed the radio: one unkey goes after it.
        QString ignored;
        m_radio.setPtt(false, &ignored);
        return lost(error);
    }
    // What the radio says, not what was asked: a radio may refuse to key. Some Hamlib backends
    // (Kenwood's) answer from a copy of the radio's status line for half a second after they
    // last read it, whatever the cache settings say, so a read that still shows the old state
    // is tried again until that copy has run out.
    const int wanted = transmit ? qelbridge::qelPTTTX : qelbridge::qelPTTRX;
    const QDeadlineTimer settle(PttSettleMs);
    std::optional<int> ptt;
    for (;;) {
        ptt = readPtt();
        if (!ptt || *ptt == wanted || settle.hasExpired())
            break;
        QThread::msleep(PttRereadMs);
    }
    if (!ptt)
        return;
    reportState(m_hertz, m_qelMode, *ptt, true);
    reportOk();
}

void RigControlParty::poll() {
    if (m_inEvent || !m_radio.isOpen())
        return;
    const bool full = m_pollTick++ % FullPollTicks == 0;
    qint64 hertz = m_hertz;
    int qelMode = m_qelMode;
    if (full) {
        QString error;
        const auto readHertz = m_radio.frequency(&error);
        const auto mode = readHertz ? m_radio.mode(&error) : std::nullopt;
        if (!mode)
            return lost(error);
        hertz = *readHertz;
        // A mode the broker names with a narrow and a wide code stays as it was requested.
        const auto reported = HamlibModeOfQel(m_qelMode);
        if (!reported || *reported != *mode)
            qelMode = QelModeOfHamlib(*mode).value_or(m_qelMode);
    }
    const auto ptt = readPtt();
    if (!ptt)
        return;
    if (hertz == m_hertz && qelMode == m_qelMode && *ptt == m_ptt)
        return;
    reportState(hertz, qelMode, *ptt);
    if (m_link.rig)
        qelbridge::waitServingEvents(m_link.rig->rig().SetUpdated());
}

void RigControlParty::reportState(qint64 hertz, int qelMode, int ptt, bool pttAgain) {
    if (m_link.rig) {
        auto &rig = m_link.rig->rig();
        if (hertz != m_hertz && hertz > 0)
            rig.setFreq(static_cast<double>(hertz) / 1e6);
        if (qelMode != m_qelMode && qelMode >= 0)
            rig.setMode(qelMode);
        if ((ptt != m_ptt || pttAgain) && ptt != PttNotReported)
            rig.setPTT(ptt);
    }
    m_hertz = hertz;
    m_qelMode = qelMode;
    m_ptt = ptt;
}

void RigControlParty::reportOk() {
    // SetOK raises OK to every subscriber, this one included: wait with events served.
    if (m_link.rig)
        qelbridge::waitServingEvents(m_link.rig->rig().SetOK());
}

} // namespace tarvo::qelrig
