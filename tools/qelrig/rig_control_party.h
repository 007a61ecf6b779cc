#pragma once

#include "platform/hamlib/hamlib_radio.h"
#include "qelbridge/interface/party_link.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace tarvo::qelrig {

// The rig-control party on the broker for one radio reached through Hamlib. It applies each
// requested frequency, mode and PTT state to the radio, writes the state properties and raises
// OK, as a rig-control program does; it polls the radio twice a second and reports a change made
// at the radio's own knob with RaiseUpdated. A radio that stops answering is reported once on
// the log and reopened every couple of seconds; a reopened radio is unkeyed first, so a carrier
// keyed before the loss never stays on.
class RigControlParty : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString &)>;

    RigControlParty(HamlibRadioSettings radio, Log log, QObject *parent = nullptr);
    ~RigControlParty() override;

    // Opens the radio (a radio that does not answer is retried later) and joins the broker on
    // the session bus. False with `error` when there is no bus or no broker.
    bool start(QString *error);
    // Unkeys the radio and closes it; the broker's objects are released with the party.
    void stop();

    bool radioAnswers() const { return m_radio.isOpen(); }

private:
    void onEvent(const QString &event);
    void applyFrequency();
    void applyMode();
    void applyPtt();
    void poll();
    void reopen();
    bool openRadio(bool reportFailure);
    // A call to the radio failed: say so once, close it and start retrying.
    void lost(const QString &error);
    void reportState(qint64 hertz, int qelMode, bool transmit);
    void reportOk();

    HamlibRadioSettings m_settings;
    Log m_log;
    HamlibRadio m_radio;
    QTimer m_pollTimer;
    QTimer m_retryTimer;
    bool m_inEvent = false;
    bool m_lossReported = false;
    // What the state properties say now.
    qint64 m_hertz = 0;
    int m_qelMode = -1;
    bool m_transmit = false;

    qelbridge::PartyLink m_link;
};

} // namespace tarvo::qelrig
