#include "tools/stationsim/meter_responder.h"

#include "platform/pty/pseudo_terminal.h"
#include "tools/stationsim/reply_format.h"

#include <QTimer>

namespace tarvo::stationsim {

namespace {

// Late replies waiting for their timer; more than a poller could ever ask for in the delay.
constexpr int kMostLateReplies = 64;

} // namespace

MeterResponder::MeterResponder(PseudoTerminal &port, ReadingSource source, MeterFault fault,
                               QObject *parent)
    : QObject(parent), m_port(port), m_source(std::move(source)), m_fault(fault),
      m_notifier(port.masterFd(), QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, &MeterResponder::onReadable);
}

void MeterResponder::onReadable() {
    bool failed = false;
    const QByteArray received = m_port.readAvailable(&failed);
    m_outputFull = false;
    for (qsizetype n = received.count('P'); n > 0 && !m_stopped; --n) {
        answerOneCommand();
        if (m_vanishAfter > 0 && m_commands >= m_vanishAfter) {
            m_stopped = true;
            m_notifier.setEnabled(false);
            emit vanished(m_commands);
            return;
        }
    }
    // The pair keeps its slave open, so the master never hangs up when a client closes the
    // port; an error here means the terminal itself broke. Stop listening rather than spin.
    if (failed)
        stop(QStringLiteral("the meter terminal reports an error"));
}

void MeterResponder::answerOneCommand() {
    if (m_stopped)
        return;
    const quint64 index = m_commands++;
    if (m_mix) {
        MixedReply kind = MixedReply::Good;
        const QByteArray bytes =
            m_mix->next(formatReply(m_source ? m_source() : MeterReading{}), &kind);
        if (!bytes.isEmpty())
            send(bytes);
        emit replySent(index, kind);
        return;
    }
    // Once the client's side is full nobody is reading: drop the rest of this batch without
    // even building the replies, so a flood of commands costs next to nothing.
    if (m_outputFull || m_fault == MeterFault::Silent)
        return;
    const bool late = m_fault == MeterFault::Late;
    if (late && m_lateReplies >= kMostLateReplies)
        return;
    const QByteArray reply = formatReply(m_source ? m_source() : MeterReading{});
    const QByteArray bytes = applyMeterFault(reply, m_fault, index);
    if (bytes.isEmpty())
        return;
    if (!late) {
        send(bytes);
        return;
    }
    ++m_lateReplies;
    QTimer::singleShot(kLateReplyDelayMs, this, [this, bytes] {
        --m_lateReplies;
        send(bytes);
    });
}

void MeterResponder::setReplyMix(std::unique_ptr<MeterReplyMix> mix) {
    m_mix = std::move(mix);
}

void MeterResponder::send(const QByteArray &bytes) {
    const qsizetype written = m_port.writeWithoutWaiting(bytes);
    if (written < 0)
        stop(QStringLiteral("cannot write to the meter terminal"));
    else if (written < bytes.size())
        m_outputFull = true;
}

void MeterResponder::stop(const QString &why) {
    if (m_stopped)
        return;
    m_stopped = true;
    m_notifier.setEnabled(false);
    emit portFailed(why);
}

} // namespace tarvo::stationsim
