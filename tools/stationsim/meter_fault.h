#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace tarvo::stationsim {

// Ways the simulated wattmeter can misbehave, so a user sees the red lamp and the tests can
// feed the meter link every kind of bad reply.
enum class MeterFault {
    None,      // every command gets its 43-character reply
    Silent,    // commands are read and never answered
    Short,     // the reply loses its last character (42 characters)
    Newline,   // the reply ends with a carriage return (44 characters)
    Garbage,   // 43 random bytes, never starting with ';'
    Alternate, // good and garbage replies take turns, starting with a good one
    Late,      // the good reply, sent kLateReplyDelayMs after the command
    Digits,    // line noise in a number: one digit of a read field turned into another
               // character, the 43 characters and the ';' intact
};

// Long enough to miss a poller that waits 200 ms for its reply.
inline constexpr int kLateReplyDelayMs = 450;

QStringList meterFaultNames();
// The fault of a name from meterFaultNames(), or nothing for an unknown name.
std::optional<MeterFault> meterFaultFromName(const QString &name);
QString meterFaultName(MeterFault fault);

// What goes on the wire for the reply to the command numbered `index` (counted from 0):
// the reply itself, a damaged copy, or nothing at all. Late replies are returned unchanged;
// delaying them is the sender's business.
QByteArray applyMeterFault(const QByteArray &reply, MeterFault fault, quint64 index);

} // namespace tarvo::stationsim
