#include "platform/hamlib/hamlib_radio.h"

#include "platform/hamlib/hamlib_models.h"

#include <QFileInfo>
#include <QTcpSocket>

#include <hamlib/rig.h>

#include <clocale>

namespace tarvo {

namespace {

// How long the network check before opening waits for rigctld (or a serial server) to accept.
constexpr int ConnectTimeoutMs = 3000;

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

// host and port of "host:port" or "[v6]:port".
bool splitEndpoint(const QString &endpoint, QString *host, quint16 *port) {
    const qsizetype colon = endpoint.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    bool ok = false;
    const uint number = endpoint.mid(colon + 1).toUInt(&ok);
    if (!ok || number == 0 || number > 65535)
        return false;
    QString h = endpoint.left(colon);
    if (h.startsWith(u'[') && h.endsWith(u']'))
        h = h.mid(1, h.size() - 2);
    *host = h;
    *port = static_cast<quint16>(number);
    return !h.isEmpty();
}

// Hamlib's own connect waits as long as the system lets it; this one has a bound.
bool endpointAnswers(const QString &endpoint, QString *why) {
    QString host;
    quint16 port = 0;
    if (!splitEndpoint(endpoint, &host, &port)) {
        *why = QStringLiteral("\"%1\" is not host:port").arg(endpoint);
        return false;
    }
    QTcpSocket socket;
    socket.connectToHost(host, port);
    if (socket.waitForConnected(ConnectTimeoutMs)) {
        socket.disconnectFromHost();
        return true;
    }
    *why = socket.error() == QAbstractSocket::SocketTimeoutError
               ? QStringLiteral("nothing answers at %1 within %2 s")
                     .arg(endpoint)
                     .arg(ConnectTimeoutMs / 1000)
               : QStringLiteral("nothing answers at %1 (%2)").arg(endpoint, socket.errorString());
    return false;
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
    return !port.startsWith(u'/') && splitEndpoint(port, &host, &number);
}

struct HamlibRadio::Rig {
    RIG *rig = nullptr;
    bool open = false;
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
    const bool network =
        IsNetworkPort(settings.port) || rig->rig->state.rigport.type.rig == RIG_PORT_NETWORK;
    if (network) {
        QString why;
        if (!endpointAnswers(settings.port, &why))
            return fail(why);
    } else if (!QFileInfo::exists(settings.port)) {
        return fail(QStringLiteral("there is no device %1").arg(settings.port));
    }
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

} // namespace

bool HamlibRadio::setFrequency(qint64 hertz, QString *error) {
    if (!isOpen())
        return done(-RIG_EINVAL, "set the frequency", error);
    return done(rig_set_freq(m_rig->rig, RIG_VFO_CURR, static_cast<freq_t>(hertz)),
                "set the frequency", error);
}

bool HamlibRadio::setMode(HamlibMode mode, QString *error) {
    if (!isOpen() || mode == HamlibMode::Other)
        return done(-RIG_EINVAL, "set the mode", error);
    return done(rig_set_mode(m_rig->rig, RIG_VFO_CURR, toHamlib(mode), RIG_PASSBAND_NOCHANGE),
                "set the mode", error);
}

bool HamlibRadio::setPtt(bool transmit, QString *error) {
    if (!isOpen())
        return done(-RIG_EINVAL, transmit ? "key" : "unkey", error);
    return done(rig_set_ptt(m_rig->rig, RIG_VFO_CURR, transmit ? RIG_PTT_ON : RIG_PTT_OFF),
                transmit ? "key" : "unkey", error);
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
    return fromHamlib(mode);
}

std::optional<bool> HamlibRadio::ptt(QString *error) {
    ptt_t ptt = RIG_PTT_OFF;
    if (!isOpen() ||
        !done(rig_get_ptt(m_rig->rig, RIG_VFO_CURR, &ptt), "read the PTT state", error))
        return std::nullopt;
    return ptt != RIG_PTT_OFF;
}

} // namespace tarvo
