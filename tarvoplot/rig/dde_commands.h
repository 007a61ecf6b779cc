#pragma once

#include <QString>
#include <optional>

namespace tarvo {

// The link parameters and execute strings of the two DDE control programs.

// Commander: application "CI-V Commander", topic "DDEServer", hot link on "DDECommand".
inline const QString CommanderApplication = QStringLiteral("CI-V Commander");
inline const QString CommanderTopic = QStringLiteral("DDEServer");
inline const QString CommanderItem = QStringLiteral("DDECommand");

// HRD: application "HRD_RADIO_000", topic "HRD_CAT", hot link on "HRD_HERTZ".
inline const QString HrdApplication = QStringLiteral("HRD_RADIO_000");
inline const QString HrdTopic = QStringLiteral("HRD_CAT");
inline const QString HrdItem = QStringLiteral("HRD_HERTZ");

// One field of a Commander command: "<Name:length>Data"; an empty name drops the field.
QString EncodeField(const QString &Name, const QString &Data);

// "000xcvrfreqmode<xcvrfreq:N>kHz<xcvrmode:M>mode".
QString CommanderFreqModeCommand(const QString &theFreq, const QString &theMode);
QString CommanderTransmitCommand();
QString CommanderReceiveCommand();
// Mode texts for the XMIT Mode list: "CW", "AM", "RTTY" (the list's FSK). Other indexes: none.
std::optional<QString> CommanderModeText(int xmitModeIndex);

// "freq <Hz>", "mode <text>", "butn tx=on", "butn tx=off".
QString HrdFreqCommand(const QString &hertz);
QString HrdModeCommand(const QString &mode);
QString HrdTransmitCommand();
QString HrdReceiveCommand();
// Mode texts for the XMIT Mode list: "CW", "AM", "FSK". Other indexes: none.
std::optional<QString> HrdModeText(int xmitModeIndex);

} // namespace tarvo
