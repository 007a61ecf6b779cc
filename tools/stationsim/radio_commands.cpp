#include "tools/stationsim/radio_commands.h"

#include <algorithm>

namespace tarvo::stationsim {

namespace {

constexpr qsizetype kFrequencyDigits = 11;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool allDigits(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

} // namespace

RadioCommand parseRadioCommand(QByteArrayView text) {
    RadioCommand command;
    command.text = text.toByteArray();
    const QByteArrayView body = trimmed(text);
    if (body.size() < 2)
        return command;
    const QByteArray name = body.first(2).toByteArray().toUpper();
    const QByteArrayView parameter = body.sliced(2);

    if (name == "FA") {
        if (parameter.isEmpty()) {
            command.kind = RadioCommandKind::QueryFrequency;
        } else if (parameter.size() == kFrequencyDigits && allDigits(parameter)) {
            const qint64 hz = parameter.toByteArray().toLongLong();
            // A radio cannot tune to 0 Hz; leave the frequency as it was.
            if (hz > 0) {
                command.kind = RadioCommandKind::SetFrequency;
                command.frequencyHz = hz;
            }
        }
    } else if (name == "MD") {
        if (parameter.isEmpty()) {
            command.kind = RadioCommandKind::QueryMode;
        } else if (parameter.size() == 1 && parameter[0] >= '1' && parameter[0] <= '9') {
            command.kind = RadioCommandKind::SetMode;
            command.mode = parameter[0] - '0';
        }
    } else if (name == "TX") {
        // Some radios take TX0 to TX2 to choose the audio source; all of them key the carrier.
        if (parameter.isEmpty() ||
            (parameter.size() == 1 && parameter[0] >= '0' && parameter[0] <= '2'))
            command.kind = RadioCommandKind::Transmit;
    } else if (name == "RX") {
        if (parameter.isEmpty())
            command.kind = RadioCommandKind::Receive;
    } else if (name == "SW") {
        if (parameter == "20")
            command.kind = RadioCommandKind::ToggleTransmit;
    }
    return command;
}

QList<RadioCommand> RadioCommandReader::feed(QByteArrayView bytes) {
    QList<RadioCommand> commands;
    for (const char c : bytes) {
        if (c == ';') {
            // A lone ';' (or one after blanks) is no command; radios pass over it.
            if (!m_skippingJunk && !trimmed(m_pending).isEmpty())
                commands.append(parseRadioCommand(m_pending));
            m_pending.clear();
            m_skippingJunk = false;
            continue;
        }
        if (m_skippingJunk)
            continue;
        m_pending.append(c);
        if (m_pending.size() > kLongestCommand) {
            RadioCommand junk;
            junk.text = m_pending;
            commands.append(junk);
            m_pending.clear();
            m_skippingJunk = true;
        }
    }
    return commands;
}

} // namespace tarvo::stationsim
