#include "tools/stationsim/meter_responder.h"

#include "platform/pty/pseudo_terminal.h"
#include "tools/stationsim/reply_format.h"

#include <QTimer>

namespace tarvo::stationsim {

MeterResponder::MeterResponder(PseudoTerminal &port, ReadingSource source, MeterFault fault,
                               QObject *parent)
    : QObject(parent), m_port(port), m_source(std::move(source)), m_fault(fault),
      m_notifier(port.masterFd(), QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, &MeterResponder::onReadable);
}

void MeterResponder::onReadable() {
    bool failed = false;
    const QByteArray received = m_port.readAvailable(&failed);
    for (char c : received)
        if (c == 'P')
            answerOneCommand();
    // The pair keeps its slave open, so the master never hangs up when a client closes the
    // port; an error here means the terminal itself broke. Stop listening rather than spin.
    if (failed)
        stop(QStringLiteral("the meter terminal reports an error"));
}

void MeterResponder::answerOneCommand() {
    if (m_stopped)
        return;
    const quint64 index = m_commands++;
    const QByteArray reply = formatReply(m_source ? m_source() : MeterReading{});
    const QByteArray bytes = applyMeterFault(reply, m_fault, index);
    if (bytes.isEmpty())
        return;
    if (m_fault == MeterFault::Late)
        QTimer::singleShot(kLateReplyDelayMs, this, [this, bytes] { send(bytes); });
    else
        send(bytes);
}

void MeterResponder::send(const QByteArray &bytes) {
    if (m_port.writeWithoutWaiting(bytes) < 0)
        stop(QStringLiteral("cannot write to the meter terminal"));
}

void MeterResponder::stop(const QString &why) {
    if (m_stopped)
        return;
    m_stopped = true;
    m_notifier.setEnabled(false);
    emit portFailed(why);
}

} // namespace tarvo::stationsim
