#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tarvo {

// Whole kHz of a frequency in MHz: the integer part of f x 1000.01, so that 14.035 (held as
// 14.03499...) gives 14035 and not 14034.
QString RigFreqText(double mhz);
// Whole Hz: the integer part of f x 1000000.01; 0 for a frequency below 0 or none at all.
qint64 RigHertz(double mhz);
QString RigHertzText(double mhz);
// The Kenwood frequency field: whole kHz padded to 8 digits, then "000" (11 digits of Hz).
QString RigFreqDigits(double mhz);

// Kenwood mode numbers for the XMIT Mode list: CW 3, AM 5, FSK 6. Other indexes: none.
std::optional<int> KenwoodModeNumber(int xmitModeIndex);

// The commands of a directly connected Kenwood-protocol or K2 radio.
QByteArray KenwoodSetFrequency(double mhz);
QByteArray KenwoodSetMode(int mode);
// Key and unkey by the Control Pgm text: "TX;"/"RX;" for "Kenwood", "SW20;" both ways for
// "K2" (it toggles), nothing for any other text.
QByteArray RigTransmitCommand(const QString &controlProgram);
QByteArray RigReceiveCommand(const QString &controlProgram);
// The unkey that cannot key: "RX;", which the K2 takes as well as a Kenwood radio does.
QByteArray RigUnkeyCommand();

} // namespace tarvo
