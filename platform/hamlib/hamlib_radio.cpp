#include "platform/hamlib/hamlib_radio.h"

#include "platform/hamlib/hamlib_messages.h"
#include "platform/hamlib/hamlib_models.h"
#include "platform/hamlib/rigctld_probe.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <hamlib/rig.h>

#include <algorithm>
#include <clocale>
#include <cmath>

namespace tarvo {

namespace {

// How long the network check before opening waits for rigctld (or a serial server) to accept,
// and then to say which model it drives.
constexpr int ConnectTimeoutMs = 3000;

// Hamlib 4.5's Kenwood backends answer a PTT read from a copy of the radio's last status line
// (IF;) for 500 ms, a key or unkey in between or not.
constexpr int StatusCopyMs = 550;

// Hamlib's dummy rigs keep what they are told and report it back: no radio confirms anything.
bool isEchoingDummy(int model) {
    return model == RIG_MODEL_DUMMY || model == RIG_MODEL_DUMMY_NOVFO;
}

bool g_debugLevelSet = false;

QString reason(int code) {
    // rigerror() appends Hamlib's trace buffer; rigerror2() is the plain reason.
    return QString::fromLocal8Bit(rigerror2(code)).trimmed();
}

bool setConf(RIG *rig, const char *name, const QByteArray &value) {
    const token_t token = rig_token_lookup(rig, name);
    return token != RIG_CONF_END && rig_set_conf(rig, token, value.constData()) == RIG_OK;
}

rmode_t toHamlib(HamlibMode mode) {
    switch (mode) {
    case HamlibMode::LSB:
        return RIG_MODE_LSB;
    case HamlibMode::USB:
        return RIG_MODE_USB;
    case HamlibMode::CW:
        return RIG_MODE_CW;
    case HamlibMode::AM:
        return RIG_MODE_AM;
    case HamlibMode::FM:
        return RIG_MODE_FM;
    case HamlibMode::RTTY:
        return RIG_MODE_RTTY;
    case HamlibMode::RTTYR:
        return RIG_MODE_RTTYR;
    case HamlibMode::PKTLSB:
        return RIG_MODE_PKTLSB;
    case HamlibMode::PKTUSB:
        return RIG_MODE_PKTUSB;
    case HamlibMode::PKTFM:
        return RIG_MODE_PKTFM;
    case HamlibMode::Other:
        break;
    }
    return RIG_MODE_NONE;
}

HamlibMode fromHamlib(rmode_t mode) {
    switch (mode) {
    case RIG_MODE_LSB:
        return HamlibMode::LSB;
    case RIG_MODE_USB:
        return HamlibMode::USB;
    case RIG_MODE_CW:
    case RIG_MODE_CWR:
        return HamlibMode::CW;
    case RIG_MODE_AM:
        return HamlibMode::AM;
    case RIG_MODE_FM:
        return HamlibMode::FM;
    case RIG_MODE_RTTY:
        return HamlibMode::RTTY;
    case RIG_MODE_RTTYR:
        return HamlibMode::RTTYR;
    case RIG_MODE_PKTLSB:
        return HamlibMode::PKTLSB;
    case RIG_MODE_PKTUSB:
        return HamlibMode::PKTUSB;
    case RIG_MODE_PKTFM:
        return HamlibMode::PKTFM;
    default:
        return HamlibMode::Other;
    }
}

} // namespace

void SetHamlibDebugLevel(std::optional<int> level) {
    if (!level) {
        bool ok = false;
        const int fromEnvironment = qEnvironmentVariableIntValue("TARVO_HAMLIB_DEBUG", &ok);
        level = ok ? fromEnvironment : RIG_DEBUG_NONE;
    }
    rig_set_debug(static_cast<rig_debug_level_e>(std::clamp(*level, 0, int(RIG_DEBUG_CACHE))));
    g_debugLevelSet = true;
}

void EnsureHamlibDebugLevel() {
    if (!g_debugLevelSet)
        SetHamlibDebugLevel();
}

bool IsNetworkPort(const QString &port) {
    QString host;
    quint16 number = 0;
    return !port.startsWith(u'/') && SplitEndpoint(port, &host, &number);
}

struct HamlibRadio::Rig {
    RIG *rig = nullptr;
    bool open = false;
    bool network = false;
    std::optional<int> backendModel; // behind rigctld: what its dump_state said
    std::optional<bool> pttSet;      // the PTT last set, once a set went through
    QElapsedTimer sinceRead;         // since the last read from the radio (or the open)
    ~Rig() {
        if (open)
            rig_close(rig);
        if (rig)
            rig_cleanup(rig);
    }
};

HamlibRadio::HamlibRadio() = default;

HamlibRadio::~HamlibRadio() = default;

void HamlibRadio::close() {
    m_rig.reset();
}

bool HamlibRadio::isOpen() const {
    return m_rig && m_rig->open;
}

QString HamlibRadio::description() const {
    return HamlibModelName(m_settings.model);
}

bool HamlibRadio::open(const HamlibRadioSettings &settings, QString *error) {
    close();
    m_settings = settings;
    EnsureHamlibDebugLevel();
    // Hamlib reads and writes numbers with the C library ("14.05", never "14,05"), and its
    // network open saves the LC_NUMERIC name across a setlocale() that frees it. With "C" in
    // force the numbers are right and the saved name stays valid. Qt does not format numbers
    // through the C locale, so nothing else changes.
    std::setlocale(LC_NUMERIC, "C");
    const QString where = !settings.portLabel.isEmpty() ? settings.portLabel
                          : settings.port.isEmpty()     ? QStringLiteral("no port")
                                                        : settings.port;
    auto fail = [&](const QString &why) {
        *error = QStringLiteral("Hamlib cannot open %1 on %2: %3.")
                     .arg(HamlibModelName(settings.model), where, why);
        m_rig.reset();
        return false;
    };
    if (!FindHamlibModel(settings.model))
        return fail(QStringLiteral("Hamlib does not know this model"));
    if (settings.port.isEmpty())
        return fail(QStringLiteral("no port is set"));

    auto rig = std::make_unique<Rig>();
    rig->rig = rig_init(settings.model);
    if (!rig->rig)
        return fail(QStringLiteral("Hamlib does not know this model"));
    rig->network =
        IsNetworkPort(settings.port) || rig->rig->state.rigport.type.rig == RIG_PORT_NETWORK;
    // Held open until rig_open has returned (see RigctldProbe).
    RigctldProbe probe;
    if (rig->network) {
        QString why;
        if (!probe.connect(settings.port, ConnectTimeoutMs, &why))
            return fail(why);
        if (settings.model == RIG_MODEL_NETRIGCTL) {
            probe.turnCacheOff(ConnectTimeoutMs);
            rig->backendModel = probe.backendModel(ConnectTimeoutMs);
        }
    } else if (!QFileInfo::exists(settings.port)) {
        return fail(QStringLiteral("there is no device %1").arg(settings.port));
    }
    if (settings.model != RIG_MODEL_NETRIGCTL)
        rig->backendModel = settings.model;
    if (!setConf(rig->rig, "rig_pathname", settings.port.toLocal8Bit()))
        return fail(QStringLiteral("Hamlib does not take the port"));
    setConf(rig->rig, "timeout", QByteArray::number(settings.timeoutMs));
    setConf(rig->rig, "retry", QByteArray::number(settings.retries));
    if (settings.speed > 0 && rig->rig->state.rigport.type.rig == RIG_PORT_SERIAL &&
        !setConf(rig->rig, "serial_speed", QByteArray::number(settings.speed)))
        return fail(QStringLiteral("the radio does not take %1 bit/s").arg(settings.speed));
    // Every read goes to the radio: a cached answer would hide a radio that stopped answering
    // and a change made at its knob.
    rig_set_cache_timeout_ms(rig->rig, HAMLIB_CACHE_ALL, 0);
    const int code = rig_open(rig->rig);
    if (code != RIG_OK)
        return fail(reason(code));
    rig->open = true;
    rig->sinceRead.start();
    m_rig = std::move(rig);
    return true;
}

namespace {

bool done(int code, const char *what, QString *error) {
    if (code == RIG_OK)
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(QLatin1String(what), reason(code));
    return false;
}

bool notOpen(const char *what, QString *error) {
    if (error)
        *error = QStringLiteral("%1: the rig is not open").arg(QLatin1String(what));
    return false;
}

// A backend or rigctld that has no such read answers one of these.
bool cannotRead(int code) {
    return code == -RIG_ENIMPL || code == -RIG_ENAVAIL;
}

template <typename T> ReadBack<T> cannotTell(const QString &why) {
    return {ReadBackStatus::CannotTell, T{}, why};
}

} // namespace

bool HamlibRadio::setFrequency(qint64 hertz, QString *error) {
    if (!isOpen())
        return notOpen("set the frequency", error);
    return done(rig_set_freq(m_rig->rig, RIG_VFO_CURR, static_cast<freq_t>(hertz)),
                "set the frequency", error);
}

bool HamlibRadio::setMode(HamlibMode mode, QString *error) {
    if (!isOpen())
        return notOpen("set the mode", error);
    if (mode == HamlibMode::Other)
        return done(-RIG_EINVAL, "set the mode", error);
    return done(rig_set_mode(m_rig->rig, RIG_VFO_CURR, toHamlib(mode), RIG_PASSBAND_NOCHANGE),
                "set the mode", error);
}

bool HamlibRadio::setPtt(bool transmit, QString *error) {
    const char *what = transmit ? "key" : "unkey";
    if (!isOpen())
        return notOpen(what, error);
    const int code = rig_set_ptt(m_rig->rig, RIG_VFO_CURR, transmit ? RIG_PTT_ON : RIG_PTT_OFF);
    m_rig->pttSet = code == RIG_OK ? std::optional(transmit) : std::nullopt;
    // rigctld without -P for a model with no PTT type of its own refuses every PTT command.
    if (code == -RIG_EINVAL && m_rig->network) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what), RigctldNoPttTypeHint());
        return false;
    }
    return done(code, what, error);
}

std::optional<qint64> HamlibRadio::frequency(QString *error) {
    freq_t hertz = 0;
    if (!isOpen() ||
        !done(rig_get_freq(m_rig->rig, RIG_VFO_CURR, &hertz), "read the frequency", error))
        return std::nullopt;
    return static_cast<qint64>(std::llround(hertz));
}

std::optional<HamlibMode> HamlibRadio::mode(QString *error) {
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    if (!isOpen() ||
        !done(rig_get_mode(m_rig->rig, RIG_VFO_CURR, &mode, &width), "read the mode", error))
        return std::nullopt;
    m_rig->sinceRead.restart();
    return fromHamlib(mode);
}

std::optional<bool> HamlibRadio::ptt(QString *error) {
    ptt_t ptt = RIG_PTT_OFF;
    if (!isOpen() ||
        !done(rig_get_ptt(m_rig->rig, RIG_VFO_CURR, &ptt), "read the PTT state", error))
        return std::nullopt;
    m_rig->sinceRead.restart();
    return ptt != RIG_PTT_OFF;
}

std::optional<int> HamlibRadio::backendModel() const {
    return m_rig ? m_rig->backendModel : std::nullopt;
}

QString HamlibRadio::echoingDummy() const {
    if (!m_rig->backendModel || !isEchoingDummy(*m_rig->backendModel))
        return QString();
    return m_rig->network ? QStringLiteral("rigctld drives Hamlib's dummy rig, which only repeats "
                                           "what it was told")
                          : QStringLiteral("Hamlib's dummy rig only repeats what it was told");
}

ReadBack<qint64> HamlibRadio::readFrequency() {
    if (!isOpen())
        return {ReadBackStatus::Failed, 0, QStringLiteral("the rig is not open")};
    if (const QString dummy = echoingDummy(); !dummy.isEmpty())
        return cannotTell<qint64>(dummy);
    if (!m_rig->rig->caps->get_freq)
        return cannotTell<qint64>(
            QStringLiteral("%1 cannot read the frequency").arg(description()));
    freq_t hertz = 0;
    const int code = rig_get_freq(m_rig->rig, RIG_VFO_CURR, &hertz);
    if (code == RIG_OK)
        return {ReadBackStatus::Reported, static_cast<qint64>(std::llround(hertz)), QString()};
    if (cannotRead(code))
        return cannotTell<qint64>(
            QStringLiteral("the radio does not report its frequency (%1)").arg(reason(code)));
    return {ReadBackStatus::Failed, 0, reason(code)};
}

ReadBack<bool> HamlibRadio::readPtt() {
    if (!isOpen())
        return {ReadBackStatus::Failed, false, QStringLiteral("the rig is not open")};
    if (const QString dummy = echoingDummy(); !dummy.isEmpty())
        return cannotTell<bool>(dummy);
    // Without a get_ptt of its own, Hamlib answers with the last PTT it was told to set; a PTT
    // on a serial line or a GPIO reads back that line, not whether the radio transmits.
    const ptt_type_t type = m_rig->rig->state.pttport.type.ptt;
    if (type == RIG_PTT_NONE)
        return cannotTell<bool>(QStringLiteral("%1 has no PTT type").arg(description()));
    if (type != RIG_PTT_RIG && type != RIG_PTT_RIG_MICDATA)
        return cannotTell<bool>(
            QStringLiteral("the PTT is keyed by a line Hamlib drives, which the radio does not "
                           "report on"));
    if (!m_rig->rig->caps->get_ptt)
        return cannotTell<bool>(QStringLiteral("%1 cannot read the PTT").arg(description()));
    ptt_t ptt = RIG_PTT_OFF;
    int code = rig_get_ptt(m_rig->rig, RIG_VFO_CURR, &ptt);
    // A reading that contradicts the PTT just set may be the backend's stale copy: once that
    // has surely expired, the radio's own answer decides.
    const qint64 sinceRead = m_rig->sinceRead.restart();
    if (code == RIG_OK && m_rig->pttSet && *m_rig->pttSet != (ptt != RIG_PTT_OFF) &&
        sinceRead < StatusCopyMs) {
        QThread::msleep(static_cast<unsigned long>(StatusCopyMs - sinceRead));
        code = rig_get_ptt(m_rig->rig, RIG_VFO_CURR, &ptt);
        m_rig->sinceRead.restart();
    }
    if (code == RIG_OK)
        return {ReadBackStatus::Reported, ptt != RIG_PTT_OFF, QString()};
    if (cannotRead(code))
        return cannotTell<bool>(
            QStringLiteral("the radio does not report its PTT (%1)").arg(reason(code)));
    return {ReadBackStatus::Failed, false, reason(code)};
}

} // namespace tarvo
