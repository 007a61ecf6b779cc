#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "qelbridge/interface/party_link.h"

namespace tarvo::stationsim {

class StationModel;

// The station's rig-control program on the broker: it subscribes to the shared rig object,
// applies each requested frequency, mode and transmit state to the station, reports them in
// the state properties and answers with OK, as the real rig-control program does.
class BrokerParty : public QObject {
    Q_OBJECT
public:
    explicit BrokerParty(StationModel &station, QObject *parent = nullptr);
    ~BrokerParty() override;

    // Joins the broker on the session bus (starting it if needed). False with `error` set
    // when there is no session bus or no broker.
    bool join(QString *error);

signals:
    // A request applied to the station, for the simulator's log.
    void applied(const QString &what);

private:
    void onEvent(const QString &event);
    void reportOk();

    StationModel &m_station;
    qelbridge::PartyLink m_link;
};

} // namespace tarvo::stationsim
