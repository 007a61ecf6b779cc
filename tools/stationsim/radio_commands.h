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
    // What Hamlib's TS-2000 backend asks and sets when it opens and drives the radio.
    QueryIdentity,        // ID;   answered ID019; (a TS-2000)
    QueryPower,           // PS;   answered PS1; (switched on)
    QueryInformation,     // IF;   the 37-character status line
    QueryAutoInformation, // AI;
    SetAutoInformation,   // AIn;  n 0 to 4; the radio never reports unasked
    QueryFrequencyB,      // FB;
    SetFrequencyB,        // FBnnnnnnnnnnn;
    QuerySatellite,       // SA;   satellite mode is always off
    QueryReceiveVfo,      // FR;
    SetReceiveVfo,        // FRn;  0 VFO A, 1 VFO B, 2 memory
    QueryTransmitVfo,     // FT;
    SetTransmitVfo,       // FTn;
    Unrecognised,         // anything else, including known names with bad parameters
};

struct RadioCommand {
    RadioCommandKind kind = RadioCommandKind::Unrecognised;
    qint64 frequencyHz = 0; // SetFrequency, SetFrequencyB
    int mode = 0;           // SetMode
    int value = 0;          // SetAutoInformation, SetReceiveVfo, SetTransmitVfo
    QByteArray text;        // as received, without the ';', for messages
};

// Turns one command (the text before its ';') into what it asks for. The two letters may come
// in either case, for someone typing at a terminal; blanks and line ends around the command
// are ignored for the same reason.
RadioCommand parseRadioCommand(QByteArrayView text);

// The radio's answer to "IF;": frequency (11 digits), step (5 blanks), RIT/XIT offset "+0000",
// RIT and XIT off, memory channel 000, transmit state, mode, receive VFO, scan off, split,
// tone off, tone 00, shift simplex, then ";".
QByteArray kenwoodInformation(qint64 frequencyHz, bool transmitting, int mode, int receiveVfo,
                              bool split);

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
