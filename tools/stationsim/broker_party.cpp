#include "tools/stationsim/broker_party.h"

#include "qelbridge/interface/qelbridge_enums.h"
#include "tools/stationsim/station_model.h"

#include <QDBusConnection>

namespace tarvo::stationsim {

namespace {
const QString ReceiverPath = QStringLiteral("/stationsim/rig");
} // namespace

BrokerParty::BrokerParty(StationModel &station, QObject *parent)
    : QObject(parent), m_station(station) {}

BrokerParty::~BrokerParty() = default;

bool BrokerParty::join(QString *error) {
    if (!qelbridge::JoinAsParty(
            QDBusConnection::sessionBus(), ReceiverPath, qelbridge::kCallTimeoutMs,
            [this](const QString &event) { onEvent(event); }, &m_link, error))
        return false;
    // Report the radio as it stands, so clients reading the state see the station.
    (*m_link.rig)->setFreq(m_station.frequencyMHz());
    (*m_link.rig)->setPTT(m_station.isKeyed() ? qelbridge::qelPTTTX : qelbridge::qelPTTRX);
    return true;
}

void BrokerParty::onEvent(const QString &event) {
    // Requests are read back from the rig object while the broker waits for this handler;
    // property reads raise nothing, so plain blocking calls are safe here.
    auto &rig = m_link.rig->rig();
    if (event == u"RaiseFreq") {
        const double mhz = rig.newFreq();
        if (mhz > 0) {
            m_station.setFrequencyMHz(mhz);
            rig.setFreq(mhz);
            emit applied(QStringLiteral("frequency %1 MHz").arg(mhz, 0, 'f', 6));
        }
    } else if (event == u"RaiseMode") {
        const int mode = rig.newMode();
        rig.setMode(mode);
        emit applied(QStringLiteral("mode %1").arg(mode));
    } else if (event == u"RaisePTT") {
        const bool keyed = rig.newPTT() == qelbridge::qelPTTTX;
        m_station.setKeyed(keyed);
        rig.setPTT(keyed ? qelbridge::qelPTTTX : qelbridge::qelPTTRX);
        emit applied(keyed ? QStringLiteral("transmit") : QStringLiteral("receive"));
    } else {
        return;
    }
    reportOk();
}

void BrokerParty::reportOk() {
    // SetOK raises OK to every subscriber, this one included: wait with events served.
    qelbridge::waitServingEvents(m_link.rig->rig().SetOK());
}

} // namespace tarvo::stationsim
