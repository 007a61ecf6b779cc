// The wattmeter side of the engine: its port, its speed and one reading.
#include "platform/serial/serial_comm.h"
#include "tarvoplot/sweep/sweep_engine.h"

#include <QElapsedTimer>
#include <QTimer>

namespace tarvo {

QString MeterPortMissingMessage() {
    return QStringLiteral("Tarvo Com port not available. Check Com Port setting.");
}

namespace {
// The meter answers within this fixed wait; the reply is taken in one piece after it.
constexpr int MeterReplyWaitMs = 200;

QString lineSettings(bool newFirmware) {
    // Meter firmware 1.2.0.0 and newer talks at 115200 baud and takes the short command.
    return newFirmware ? QStringLiteral("115200,n,8,1") : QStringLiteral("38400,n,8,1");
}
} // namespace

bool SweepEngine::openMeterPort() {
    // A port that is already open keeps its port number whatever the settings now say, so a change
    // of port takes effect only after closeMeterPort. The signal is still sent.
    if (MSComm1->isOpen()) {
        emit meterPortOpened(true);
        return true;
    }
    const StationSettings s = settings();
    MSComm1->setCommPort(s.meterPort);
    MSComm1->setSettings(lineSettings(s.meterNewFirmware));
    if (!MSComm1->open()) {
        tell(MeterPortMissingMessage());
        emit meterPortOpened(false);
        return false;
    }
    MSComm1->discardInput();
    emit meterPortOpened(true);
    return true;
}

void SweepEngine::closeMeterPort() {
    MSComm1->close();
}

void SweepEngine::applyMeterSpeed() {
    MSComm1->setSettings(lineSettings(settings().meterNewFirmware));
}

void SweepEngine::ReadMeter() {
    readMeter(nullptr);
}

// Sends one request, waits the fixed time and takes whatever has arrived as the reply. A null
// `interrupt` makes the wait use m_neverStops instead.
SweepEngine::MeterRead SweepEngine::readMeter(const StopFlag *interrupt) {
    QElapsedTimer held;
    held.start();
    // Timer1 stays stopped for the whole reading, so both ways out, the early return included,
    // must start it again.
    Timer1->stop();
    MSComm1->discardBuffers();
    // Cleared before the port is checked, so a reading that gets no reply does not leave the
    // previous one's text behind.
    Meter.LastReply.clear();
    const bool portOpen = MSComm1->isOpen();
    QByteArray reply;
    MeterRead outcome = MeterRead::PortClosed;
    if (portOpen) {
        MSComm1->write(settings().meterNewFirmware ? QByteArrayLiteral("P")
                                                   : QByteArrayLiteral(";P?"));
        // An interrupted wait emits no meterRead and leaves the reply unread; the next reading's
        // discardBuffers comes before its own request.
        if (!m_clock->sleep(MeterReplyWaitMs, interrupt ? *interrupt : m_neverStops)) {
            Timer1->start();
            return MeterRead::Interrupted;
        }
        reply = MSComm1->readAll();
        if (!MSComm1->isOpen())
            outcome = MeterRead::PortLost;
        else if (TakeReply(Meter, reply))
            outcome = MeterRead::Accepted;
        else
            outcome = MeterRead::Refused;
    }
    Timer1->start();
    // Judged by the port's state at the start: a port lost during the reading is still signalled,
    // one closed from the outset is not. The elapsed time includes the reply wait.
    if (portOpen)
        emit meterRead(reply, outcome == MeterRead::Accepted, Meter, held.elapsed());
    return outcome;
}

} // namespace tarvo
