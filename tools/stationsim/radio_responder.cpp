/*
 * Carries out the commands read from the radio terminal and writes the answers back. Each wake-up
 * of the notifier reads what is there, feeds it to the command reader and applies the resulting
 * commands in order. VFO A's frequency and the key line live in the shared station, where the
 * meter sees them; mode, VFO B, VFO choice and auto-information are kept here. m_stopped is final:
 * once a failure or the vanishing count sets it, the notifier is off and nothing here turns it on
 * again.
 */
#include "tools/stationsim/radio_responder.h"

#include "platform/pty/pseudo_terminal.h"
#include "tools/stationsim/station_model.h"

#include <cmath>

namespace tarvo::stationsim {

RadioResponder::RadioResponder(PseudoTerminal &port, StationModel &station, QObject *parent)
    : QObject(parent), m_port(port), m_station(station),
      m_notifier(port.masterFd(), QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, &RadioResponder::onReadable);
}

void RadioResponder::onReadable() {
    bool failed = false;
    // A failed read may still have delivered bytes, so the commands are worked through first and
    // `failed` is looked at after the loop.
    const QByteArray received = m_port.readAvailable(&failed);
    for (const RadioCommand &command : m_reader.feed(received)) {
        // An answer that could not be written stops the responder in the middle of a batch; the
        // commands behind it are dropped.
        if (m_stopped)
            break;
        apply(command);
        // Ignored commands count too. With a limit of 3 and five commands in one read, the third
        // is still applied and answered and the last two are discarded.
        if (m_vanishAfter > 0 && m_applied + m_ignored >= m_vanishAfter) {
            m_stopped = true;
            m_notifier.setEnabled(false);
            emit vanished(m_applied + m_ignored);
            // Returning at once keeps the port untouched after a handler of vanished() may have
            // closed it, and a read error from the same wake-up is not reported as well.
            return;
        }
    }
    // The pair keeps its slave open, so a client closing the port is no error here; one means
    // the terminal itself broke. Stop listening rather than spin on it.
    if (failed)
        stop(QStringLiteral("the radio terminal reports an error"));
}

void RadioResponder::apply(const RadioCommand &command) {
    switch (command.kind) {
    case RadioCommandKind::SetFrequency:
        m_station.setFrequencyMHz(static_cast<double>(command.frequencyHz) / 1e6);
        break;
    case RadioCommandKind::SetMode:
        m_mode = command.mode;
        break;
    case RadioCommandKind::Transmit:
        // With a dead transmitter this unkeys instead, yet the command still counts as applied and
        // is announced.
        m_station.setKeyed(!m_neverTransmits);
        break;
    case RadioCommandKind::Receive:
        m_station.setKeyed(false);
        break;
    case RadioCommandKind::ToggleTransmit:
        m_station.setKeyed(!m_station.isKeyed() && !m_neverTransmits);
        break;
    case RadioCommandKind::QueryFrequency:
        answer("FA" + QByteArray::number(frequencyAHz()).rightJustified(11, '0') + ';');
        break;
    case RadioCommandKind::QueryMode:
        answer("MD" + QByteArray::number(m_mode) + ';');
        break;
    case RadioCommandKind::QueryIdentity:
        answer("ID019;");
        break;
    case RadioCommandKind::QueryPower:
        answer("PS1;");
        break;
    case RadioCommandKind::QueryInformation:
        // Split is not stored but follows from the two VFO choices: receive on 0 and transmit on 1
        // reports '1'.
        answer(kenwoodInformation(frequencyAHz(), m_station.isKeyed(), m_mode, m_receiveVfo,
                                  m_receiveVfo != m_transmitVfo));
        break;
    case RadioCommandKind::QueryAutoInformation:
        answer("AI" + QByteArray::number(m_autoInformation) + ';');
        break;
    case RadioCommandKind::SetAutoInformation:
        m_autoInformation = command.value;
        break;
    case RadioCommandKind::QueryFrequencyB:
        answer("FB" + QByteArray::number(m_frequencyBHz).rightJustified(11, '0') + ';');
        break;
    case RadioCommandKind::SetFrequencyB:
        m_frequencyBHz = command.frequencyHz;
        break;
    case RadioCommandKind::QuerySatellite:
        answer("SA0000000;");
        break;
    case RadioCommandKind::QueryReceiveVfo:
        answer("FR" + QByteArray::number(m_receiveVfo) + ';');
        break;
    case RadioCommandKind::SetReceiveVfo:
        m_receiveVfo = command.value;
        break;
    case RadioCommandKind::QueryTransmitVfo:
        answer("FT" + QByteArray::number(m_transmitVfo) + ';');
        break;
    case RadioCommandKind::SetTransmitVfo:
        m_transmitVfo = command.value;
        break;
    case RadioCommandKind::Unrecognised:
        // Returning from this case skips ++m_applied, so a command lands in exactly one of the two
        // counters.
        ++m_ignored;
        emit commandIgnored(command.text);
        return;
    }
    ++m_applied;
    // Queries and settings held only for answers stay silent. The signal comes after the change,
    // so a listener already finds the new state.
    switch (command.kind) {
    case RadioCommandKind::SetFrequency:
    case RadioCommandKind::SetMode:
    case RadioCommandKind::Transmit:
    case RadioCommandKind::Receive:
    case RadioCommandKind::ToggleTransmit:
        emit stationCommand(command.text.trimmed());
        break;
    default:
        break;
    }
}

qint64 RadioResponder::frequencyAHz() const {
    // The product of a double in MHz can land just below a whole number, and a plain cast would
    // then lose a hertz.
    return static_cast<qint64>(std::llround(m_station.frequencyMHz() * 1e6));
}

void RadioResponder::answer(const QByteArray &bytes) {
    // A client that asks and never reads loses answers rather than stalling the simulator.
    if (m_port.writeWithoutWaiting(bytes) < 0)
        stop(QStringLiteral("cannot write to the radio terminal"));
}

void RadioResponder::stop(const QString &why) {
    // A failed answer and a failed read can occur in the same wake-up; only the first emits
    // portFailed().
    if (m_stopped)
        return;
    m_stopped = true;
    m_notifier.setEnabled(false);
    emit portFailed(why);
}

} // namespace tarvo::stationsim
