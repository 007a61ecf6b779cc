#include "tarvoplot/rig/broker_rig_path.h"

#include "qelbridge/interface/qelbridge_enums.h"
#include "tarvoplot/rig/qel_broker_link.h"
#include "tarvoplot/shell/frm_main.h"

#include <QComboBox>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QThread>

namespace tarvo {

namespace {

const QString BrokerMissing = QStringLiteral("QEL broker not running.");
// How long a rig-control program may take to report the key it applied.
constexpr int KeyReportWaitMs = 1000;
const QString RadioNotKeyed = QStringLiteral("QEL: the rig-control program did not key the radio.");

bool succeeded(const QDBusPendingReply<> &reply) {
    QDBusPendingReply<> r = reply;
    r.waitForFinished();
    return r.isValid() && !r.isError();
}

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

qelbridge::QelManHandle *BrokerRigPath::readRig() {
    QelBrokerLink &link = *m_window.BrokerLink;
    if (!link.connector)
        return nullptr;
    auto rig = link.connector->qelMan();
    // A read that fails keeps the reference we had: the unkey after it still has a way in.
    if (!rig)
        return nullptr;
    rig->rig().setTimeout(qelbridge::kCallTimeoutMs);
    link.rig = std::move(rig); // the reference it replaces is released here
    return link.rig.get();
}

bool BrokerRigPath::Prepare() {
    m_failure = BrokerMissing;
    if (!m_window.BrokerLink)
        m_window.BrokerLink = std::make_unique<QelBrokerLink>();
    QelBrokerLink &link = *m_window.BrokerLink;
    // The new connector exists before the old one is released.
    auto connector = qelbridge::QelConnectorHandle::create(QDBusConnection::sessionBus());
    if (!connector) {
        m_window.ShowMessage(BrokerMissing);
        return false;
    }
    link.connector = std::move(connector);
    qelbridge::QelManHandle *rig = readRig();
    if (auto mode = brokerMode(m_window.Combo4->currentIndex()))
        m_window.RigMode = static_cast<int16_t>(*mode);
    if (!rig || !succeeded(rig->rig().SetMode(m_window.RigMode))) {
        m_window.ShowMessage(BrokerMissing);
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
    return rig && succeeded(rig->rig().SetMode(m_window.RigMode)) &&
           succeeded(rig->rig().SetPTT(ptt));
}

void BrokerRigPath::Unkey() {
    // On the reference already held, without reading QelMan or setting the mode first: one
    // call, one bound. A broker that is stalled takes it when it runs again.
    QelBrokerLink *link = m_window.BrokerLink.get();
    if (link && link->rig)
        succeeded(link->rig->rig().SetPTT(qelbridge::qelPTTRX));
}

bool BrokerRigPath::Transmit() {
    if (!keyLine(qelbridge::qelPTTTX))
        return false;
    // The rig-control program applies the key and reports it in PTT, qelrig and the simulator
    // while the broker delivers RaisePTT, others perhaps a moment later. A radio it cannot
    // reach (a dead rigctld, a cable pulled) stays at receive, and the sweep would go on
    // measuring nothing.
    auto &rig = m_window.BrokerLink->rig->rig();
    const QDeadlineTimer patience(KeyReportWaitMs);
    for (;;) {
        const QVariant ptt = rig.property("PTT");
        if (!ptt.isValid() || rig.lastError().isValid())
            return false;
        if (ptt.toInt() == qelbridge::qelPTTTX)
            return true;
        if (patience.hasExpired())
            break;
        QThread::msleep(50);
    }
    m_failure = RadioNotKeyed;
    return false;
}

bool BrokerRigPath::Receive() {
    return keyLine(qelbridge::qelPTTRX);
}

} // namespace tarvo
