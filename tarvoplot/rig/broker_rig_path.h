#pragma once

#include "qelbridge/interface/qelbridge_client.h"
#include "tarvoplot/sweep/rig_path.h"

#include <QDBusPendingReply>
#include <QString>
#include <QVariant>
#include <optional>

namespace tarvo {

class SweepEngine;

// The transceiver through the broker: a new connector per sweep, the shared rig object read
// afresh before each group of calls, SetMode / SetFreq / SetPTT. The key and the unkey count
// only when the rig-control program reports them after the request (the broker counts its PTT
// reports), and a rig-control program that has left the bus ends the sweep. A broker that
// cannot be reached or a call that fails ends the sweep with a message.
class BrokerRigPath : public RigPath {
public:
    explicit BrokerRigPath(SweepEngine &engine) : m_engine(engine) {}

    PathTimings timings() const override { return {1, 10, 200, 50}; }
    bool Prepare() override;
    bool SetFreqMode(double tunedMHz) override;
    bool Transmit() override;
    bool Receive() override;
    void Unkey() override;
    TransmitReading ReadTransmitState() override;
    void Finish() override {}
    bool failureEndsSweep() const override { return true; }
    QString failureMessage() const override;

private:
    // BrokerRig = BrokerLink.QelMan, replacing (and so releasing) the previous reference.
    qelbridge::QelManHandle *readRig();
    bool keyLine(int ptt);
    // PTT, its report count and whether a rig-control program is there, read with the call
    // bound; nothing when the broker does not answer.
    std::optional<qelbridge::PttReport> readReport();
    // Waits up to the allowance for a PTT report made after `reportsBefore` reports; `request`
    // names what it answers, for the reason when none came.
    TransmitReading awaitReport(std::optional<uint> reportsBefore, int expected,
                                const QString &request);
    // SetMode and SetPTT, then the report that confirms it; `notConfirmed` is the failure
    // otherwise.
    bool keyAndConfirm(int ptt, const QString &notConfirmed);
    std::optional<uint> pttReports();
    // Waits for the call's answer; a call that fails marks the broker down.
    bool succeeded(const QDBusPendingReply<> &reply);

    SweepEngine &m_engine;
    QString m_failure;
    std::optional<uint> m_reportsBeforeUnkey;
    bool m_brokerDown = false; // a call failed or went unanswered
    bool m_unkeySentToDownBroker = false;
};

} // namespace tarvo
