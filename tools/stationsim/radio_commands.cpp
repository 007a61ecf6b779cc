/*
 * Turns the radio port's byte stream into typed commands and builds the long status line that goes
 * back the other way. The reader's feed() cuts at each ';' and passes the piece to
 * parseRadioCommand(), whose result starts as Unrecognised and gets another kind only once both
 * name and parameter fit. Bad input therefore needs no error path: it comes out as an Unrecognised
 * command carrying its text. Only the reader keeps state between calls; the parser and the
 * formatter depend on their arguments alone.
 */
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

// Narrows the view without copying, so the result still points into the caller's bytes and must
// not outlive them.
QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// An 11-digit frequency in Hz, or 0 when the text is not one (a radio cannot tune to 0 Hz).
qint64 frequencyField(QByteArrayView parameter) {
    // The digit check has to come before the conversion, because toLongLong() would also accept a
    // sign, as in "+0014200000". Eleven digits always fit in a qint64.
    if (parameter.size() != kFrequencyDigits || !allDigits(parameter))
        return 0;
    return parameter.toByteArray().toLongLong();
}

// A query (no parameter) or a one-digit setting from 0 to `highest`.
bool queryOrDigit(QByteArrayView parameter, RadioCommand &command, RadioCommandKind query,
                  RadioCommandKind set, char highest) {
    if (parameter.isEmpty()) {
        command.kind = query;
        return true;
    }
    // `highest` is a character, not a number: with '4', "AI4" gives value 4, while "AI5" falls
    // through and leaves the command untouched.
    if (parameter.size() == 1 && parameter[0] >= '0' && parameter[0] <= highest) {
        command.kind = set;
        command.value = parameter[0] - '0';
        return true;
    }
    return false;
}

} // namespace

QByteArray kenwoodInformation(qint64 frequencyHz, bool transmitting, int mode, int receiveVfo,
                              bool split) {
    QByteArray line = "IF";
    // The fields have no separators, so each must keep its width. Padding alone does not shorten a
    // longer number, hence the clamp to eleven digits; 14200000 becomes "00014200000".
    line += QByteArray::number(std::clamp<qint64>(frequencyHz, 0, 99999999999))
                .rightJustified(kFrequencyDigits, '0');
    line += "     "; // step
    line += "+0000"; // RIT/XIT offset
    line += "00";    // RIT, XIT off
    line += "000";   // memory channel
    line += transmitting ? '1' : '0';
    // Clamping keeps this to one digit; a mode of 12 would otherwise come out as '<'.
    line += char('0' + std::clamp(mode, 0, 9));
    line += char('0' + std::clamp(receiveVfo, 0, 2));
    line += '0'; // scan
    line += split ? '1' : '0';
    line += "0000"; // tone off, tone number 00, simplex
    line += ';';
    return line;
}

RadioCommand parseRadioCommand(QByteArrayView text) {
    RadioCommand command;
    // Kept before trimming, so messages show the blanks and line ends that came with the command.
    command.text = text.toByteArray();
    const QByteArrayView body = trimmed(text);
    // Besides rejecting stray letters, this guards first(2) and sliced(2) below, which require at
    // least two characters.
    if (body.size() < 2)
        return command;
    const QByteArray name = body.first(2).toByteArray().toUpper();
    // Blanks between name and parameter are not removed: "FA 00014200000" has a 12-character
    // parameter and stays Unrecognised.
    const QByteArrayView parameter = body.sliced(2);

    using K = RadioCommandKind;
    if (name == "FA" || name == "FB") {
        const bool vfoA = name == "FA";
        if (parameter.isEmpty()) {
            command.kind = vfoA ? K::QueryFrequency : K::QueryFrequencyB;
        } else if (const qint64 hz = frequencyField(parameter); hz > 0) {
            // A radio cannot tune to 0 Hz; leave the frequency as it was.
            command.kind = vfoA ? K::SetFrequency : K::SetFrequencyB;
            command.frequencyHz = hz;
        }
    } else if (name == "ID" || name == "PS" || name == "IF" || name == "SA") {
        if (parameter.isEmpty())
            command.kind = name == "ID"   ? K::QueryIdentity
                           : name == "PS" ? K::QueryPower
                           : name == "IF" ? K::QueryInformation
                                          : K::QuerySatellite;
    } else if (name == "AI") {
        queryOrDigit(parameter, command, K::QueryAutoInformation, K::SetAutoInformation, '4');
    } else if (name == "FR") {
        queryOrDigit(parameter, command, K::QueryReceiveVfo, K::SetReceiveVfo, '2');
    } else if (name == "FT") {
        queryOrDigit(parameter, command, K::QueryTransmitVfo, K::SetTransmitVfo, '2');
    } else if (name == "MD") {
        // Modes start at 1 and go into `mode` rather than `value`, so queryOrDigit() does not
        // serve here; "MD0" stays Unrecognised.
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
            // Runs for every ';', including the one that ends a skipped run, so the next command
            // starts clean.
            m_pending.clear();
            m_skippingJunk = false;
            continue;
        }
        if (m_skippingJunk)
            continue;
        m_pending.append(c);
        // The ';' is never stored, so a command of exactly 32 bytes still parses; the 33rd byte
        // without one makes the run junk.
        if (m_pending.size() > kLongestCommand) {
            RadioCommand junk;
            junk.text = m_pending;
            commands.append(junk);
            m_pending.clear();
            m_skippingJunk = true;
        }
    }
    // An unfinished command stays in m_pending: "FA000" in one call and "14200000;" in the next
    // give a single command.
    return commands;
}

} // namespace tarvo::stationsim
