#include "tarvoplot/rig/broker_rig_path.h"

#include "qelbridge/interface/qelbridge_enums.h"
#include "tarvoplot/rig/qel_broker_link.h"
#include "tarvoplot/sweep/sweep_engine.h"

#include <QDBusConnection>
#include <QDeadlineTimer>

namespace tarvo {

namespace {

const QString BrokerMissing = QStringLiteral("QEL broker not running.");
// How long a rig-control program may take to report the key it applied.
constexpr int KeyReportWaitMs = 1000;
constexpr int KeyReportPollMs = 50;
const QString RadioNotKeyed = QStringLiteral("QEL: the rig-control program did not key the radio.");
const QString RadioNotUnkeyed =
    QStringLiteral("QEL: the rig-control program did not report the radio back on receive.");
const QString NoRigControl = QStringLiteral("QEL: no rig-control program is on the broker.");
const QString NoRigControlReason = QStringLiteral("no rig-control program is on the broker");

std::optional<int> brokerMode(int xmitModeIndex) {
    switch (xmitModeIndex) {
    case 0:
        return qelbridge::qelCWW;
    case 1:
        return qelbridge::qelAMW;
    case 2:
        return qelbridge::qelFSKL;
    default:
        return std::nullopt;
    }
}

} // namespace

QString BrokerRigPath::failureMessage() const {
    return m_failure;
}

bool BrokerRigPath::succeeded(const QDBusPendingReply<> &reply) {
    QDBusPendingReply<> r = reply;
    r.waitForFinished();
    if (r.isValid() && !r.isError())
        return true;
    m_brokerDown = true;
    return false;
}

qelbridge::QelManHandle *BrokerRigPath::readRig() {
    QelBrokerLink &link = *m_engine.BrokerLink;
    if (!link.connector || m_brokerDown)
        return nullptr;
    auto rig = link.connector->qelMan();
    // A read that fails keeps the reference we had: the unkey after it still has a way in.
    if (!rig) {
        m_brokerDown = true;
        return nullptr;
    }
    rig->rig().setTimeout(qelbridge::kCallTimeoutMs);
    link.rig = std::move(rig); // the reference it replaces is released here
    return link.rig.get();
}

std::optional<qelbridge::PttReport> BrokerRigPath::readReport() {
    QelBrokerLink *link = m_engine.BrokerLink.get();
    // A broker that has failed a call once costs no further bound: only the unkey goes out.
    if (!link || !link->rig || m_brokerDown)
        return std::nullopt;
    std::optional<qelbridge::PttReport> report = link->rig->readPttReport();
    if (!report)
        m_brokerDown = true;
    return report;
}

std::optional<uint> BrokerRigPath::pttReports() {
    const std::optional<qelbridge::PttReport> report = readReport();
    if (!report)
        return std::nullopt;
    return report->count;
}

bool BrokerRigPath::Prepare() {
    m_failure = BrokerMissing;
    if (!m_engine.BrokerLink)
        m_engine.BrokerLink = std::make_unique<QelBrokerLink>();
    QelBrokerLink &link = *m_engine.BrokerLink;
    // The new connector exists before the old one is released.
    auto connector = qelbridge::QelConnectorHandle::create(QDBusConnection::sessionBus());
    if (!connector) {
        m_engine.tell(BrokerMissing);
        return false;
    }
    link.connector = std::move(connector);
    qelbridge::QelManHandle *rig = readRig();
    if (auto mode = brokerMode(m_engine.settings().xmitModeIndex))
        m_engine.RigMode = static_cast<int16_t>(*mode);
    if (!rig || !succeeded(rig->rig().SetMode(m_engine.RigMode))) {
        m_engine.tell(BrokerMissing);
        return false;
    }
    return true;
}

bool BrokerRigPath::SetFreqMode(double tunedMHz) {
    qelbridge::QelManHandle *rig = readRig();
    return rig && succeeded(rig->rig().SetFreq(tunedMHz));
}

bool BrokerRigPath::keyLine(int ptt) {
    qelbridge::QelManHandle *rig = readRig();
    return rig && succeeded(rig->rig().SetMode(m_engine.RigMode)) &&
           succeeded(rig->rig().SetPTT(ptt));
}

TransmitReading BrokerRigPath::awaitReport(std::optional<uint> reportsBefore, int expected,
                                           const QString &request) {
    // The rig-control program applies the request and reports it in PTT, qelrig and the
    // simulator while the broker delivers RaisePTT, others perhaps a moment later. Only a report
    // made after the request says anything about it: a PTT left from before may be stale.
    const QDeadlineTimer patience(KeyReportWaitMs);
    TransmitReading last{
        TransmitReading::Unknown,
        QStringLiteral("the rig-control program has not reported PTT since %1").arg(request)};
    for (;;) {
        const std::optional<qelbridge::PttReport> report = readReport();
        if (!report)
            return {TransmitReading::Unknown, QStringLiteral("the broker does not answer")};
        if (!report->rigControl)
            return {TransmitReading::Unknown, NoRigControlReason};
        if (!reportsBefore || report->count != *reportsBefore) {
            const TransmitReading::State state =
                report->ptt == qelbridge::qelPTTTX   ? TransmitReading::Transmit
                : report->ptt == qelbridge::qelPTTRX ? TransmitReading::Receive
                                                     : TransmitReading::Unknown;
            last = {state, QStringLiteral("the rig-control program's PTT report")};
            if (report->ptt == expected)
                return last;
        }
        if (patience.hasExpired())
            return last;
        StopFlag never;
        m_engine.clock().sleep(KeyReportPollMs, never);
    }
}

bool BrokerRigPath::keyAndConfirm(int ptt, const QString &notConfirmed) {
    const std::optional<uint> before = pttReports();
    if (ptt == qelbridge::qelPTTRX)
        m_reportsBeforeUnkey = before;
    if (!keyLine(ptt))
        return false;
    const TransmitReading state = awaitReport(
        before, ptt,
        ptt == qelbridge::qelPTTTX ? QStringLiteral("the key") : QStringLiteral("the unkey"));
    const TransmitReading::State wanted =
        ptt == qelbridge::qelPTTTX ? TransmitReading::Transmit : TransmitReading::Receive;
    if (state.state == wanted)
        return true;
    m_failure = state.reason == NoRigControlReason ? NoRigControl : notConfirmed;
    return false;
}

bool BrokerRigPath::Transmit() {
    return keyAndConfirm(qelbridge::qelPTTTX, RadioNotKeyed);
}

bool BrokerRigPath::Receive() {
    return keyAndConfirm(qelbridge::qelPTTRX, RadioNotUnkeyed);
}

void BrokerRigPath::Unkey() {
    // On the reference already held, without reading QelMan or setting the mode first: one
    // call, one bound. A broker that is stalled takes it when it runs again; it gets it once.
    QelBrokerLink *link = m_engine.BrokerLink.get();
    if (!link || !link->rig || m_unkeySentToDownBroker)
        return;
    m_unkeySentToDownBroker = m_brokerDown;
    m_reportsBeforeUnkey = pttReports();
    succeeded(link->rig->rig().SetPTT(qelbridge::qelPTTRX));
}

TransmitReading BrokerRigPath::ReadTransmitState() {
    if (!m_engine.BrokerLink || !m_engine.BrokerLink->rig)
        return {TransmitReading::Unknown, QStringLiteral("there is no link to the broker")};
    return awaitReport(m_reportsBeforeUnkey, qelbridge::qelPTTRX, QStringLiteral("the unkey"));
}

} // namespace tarvo
