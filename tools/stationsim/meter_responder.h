#pragma once

#include "tools/stationsim/meter_fault.h"
#include "tools/stationsim/meter_mix.h"
#include "tools/stationsim/meter_reading.h"

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tarvo {
class PseudoTerminal;
}

namespace tarvo::stationsim {

// The wattmeter's serial side, on the master of a pseudo-terminal. Every 'P' received (";P?"
// at 38400 baud and "P" at 115200 both hold exactly one) is answered at once with one reply
// made from the current reading; everything else that arrives is ignored. Replies a client
// never reads are dropped once the terminal's buffer is full, so a stuck client cannot stall
// the simulator.
class MeterResponder : public QObject {
    Q_OBJECT
public:
    using ReadingSource = std::function<MeterReading()>;

    // The terminal must be open and outlive the responder.
    MeterResponder(PseudoTerminal &port, ReadingSource source, MeterFault fault = MeterFault::None,
                   QObject *parent = nullptr);

    MeterFault fault() const { return m_fault; }
    quint64 commandsReceived() const { return m_commands; }

    // From now on every command is answered as the mix decides (the fault mode no longer
    // counts), and replySent tells what each one got.
    void setReplyMix(std::unique_ptr<MeterReplyMix> mix);
    // A port that goes away: after this many commands (0: never) the responder stops listening
    // and emits vanished(); closing the terminal is the owner's part.
    void setVanishAfter(quint64 commands) { m_vanishAfter = commands; }

signals:
    // Only with a reply mix: the command numbered `index` (from 0) got a reply of this kind.
    void replySent(quint64 index, tarvo::stationsim::MixedReply kind);

    // The master failed in a way that will not heal; the responder has stopped listening.
    void portFailed(const QString &message);
    // The vanishing command count was reached, after that command's reply.
    void vanished(quint64 commands);

private:
    void onReadable();
    void answerOneCommand();
    void send(const QByteArray &bytes);
    void stop(const QString &why);

    PseudoTerminal &m_port;
    ReadingSource m_source;
    MeterFault m_fault;
    QSocketNotifier m_notifier;
    quint64 m_commands = 0;
    bool m_stopped = false;
    bool m_outputFull = false; // the last write found the client's buffer full
    int m_lateReplies = 0;
    quint64 m_vanishAfter = 0;
    std::unique_ptr<MeterReplyMix> m_mix;
};

} // namespace tarvo::stationsim
