#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace tarvo::stationsim {

// The commands of the Kenwood computer-control set that the simulated radio acts on. The K2
// speaks the same set and keys with "SW20;", a tap of its transmit switch.
enum class RadioCommandKind {
    SetFrequency,   // FAnnnnnnnnnnn;  VFO A in Hz, exactly 11 digits
    SetMode,        // MDn;            1 LSB, 2 USB, 3 CW, 4 FM, 5 AM, 6 FSK, 7 CW-R, 9 FSK-R
    Transmit,       // TX; or TXn;
    Receive,        // RX;
    ToggleTransmit, // SW20;
    QueryFrequency, // FA;
    QueryMode,      // MD;
    Unrecognised,   // anything else, including known names with bad parameters
};

struct RadioCommand {
    RadioCommandKind kind = RadioCommandKind::Unrecognised;
    qint64 frequencyHz = 0; // SetFrequency
    int mode = 0;           // SetMode
    QByteArray text;        // as received, without the ';', for messages
};

// Turns one command (the text before its ';') into what it asks for. The two letters may come
// in either case, for someone typing at a terminal; blanks and line ends around the command
// are ignored for the same reason.
RadioCommand parseRadioCommand(QByteArrayView text);

// Cuts the byte stream from the radio port into commands at each ';'. A command may arrive in
// pieces over several reads and many may come in one. A run of bytes too long to be a command
// is reported once as unrecognised and skipped up to the next ';', so junk without a ';'
// cannot make the buffer grow.
class RadioCommandReader {
public:
    static constexpr qsizetype kLongestCommand = 32;

    QList<RadioCommand> feed(QByteArrayView bytes);

private:
    QByteArray m_pending;
    bool m_skippingJunk = false;
};

} // namespace tarvo::stationsim
