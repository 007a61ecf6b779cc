#pragma once

#include "platform/hamlib/hamlib_radio.h"
#include "qelbridge/interface/party_link.h"

#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

namespace tarvo::qelrig {

// The rig-control party on the broker for one radio reached through Hamlib. It applies each
// requested frequency, mode and PTT state to the radio, reads the radio back, writes the state
// properties and raises OK, as a rig-control program does. It reads the radio's PTT ten times a
// second, frequency and mode twice, and reports a change made at the radio itself with
// RaiseUpdated; PTT always comes from the radio, never from a cache (rigctld's own included).
//
// A radio that stops answering is reported once on the log, its PTT reported as unknown (never
// as receive: nobody knows), and it is reopened every couple of seconds and unkeyed first, so a
// carrier keyed before the loss is taken off as soon as the radio can hear it.
//
// The party watches the broker's bus name: when the broker goes, the radio is unkeyed at once
// (nobody could ask for the unkey any more), and the party joins again when a broker is back.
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
    bool join(QString *error);
    void dropLink();
    void onBrokerOwnerChanged(const QString &newOwner);
    void onEvent(const QString &event);
    void applyFrequency();
    void applyMode();
    void applyPtt();
    void poll();
    void reopen();
    bool openRadio(bool reportFailure);
    // The radio's PTT: TX, RX, or unknown when it cannot say. Nullopt when the radio is lost.
    std::optional<int> readPtt();
    // A PTT command the radio (or rigctld) refused as invalid: say why, once.
    bool refusedPtt(const QString &error);
    // A call to the radio failed: say so once, close it and start retrying.
    void lost(const QString &error);
    // Writes the state properties that differ from what was reported; PTT also when `pttAgain`,
    // since each PTT write counts as a fresh report.
    void reportState(qint64 hertz, int qelMode, int ptt, bool pttAgain = false);
    void reportOk();

    HamlibRadioSettings m_settings;
    Log m_log;
    HamlibRadio m_radio;
    QTimer m_pollTimer;
    QTimer m_retryTimer;
    QDBusServiceWatcher m_brokerWatcher;
    int m_pollTick = 0;
    bool m_inEvent = false;
    bool m_lossReported = false;
    bool m_pttTypeReported = false;
    bool m_cacheReported = false;
    // What the state properties say now.
    qint64 m_hertz = 0;
    int m_qelMode = -1;
    int m_ptt;

    qelbridge::PartyLink m_link;
};

} // namespace tarvo::qelrig
