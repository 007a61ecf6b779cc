#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace tarvo {

// config.ini: sixteen key=value lines, CR LF, in a fixed order, then the Hamlib rig's two and
// the window's width. Older copies of the program read the first sixteen by position and never
// use the slots after them, so the extra lines cost them nothing; a file without them reads as
// before. Slots 19 and 20 exist for files with further lines and are never used.
constexpr int SettingLineCount = 19;
constexpr int SettingSlotCount = 21;

enum SettingSlot {
    SlotLeft = 0,
    SlotTop,
    SlotComPort,
    SlotHeight,
    SlotMnuNormal,
    SlotMnuDiag,
    SlotParameter,
    SlotXmitMode,
    SlotSign,
    SlotSpline,
    SlotSample,
    SlotControlProgram,
    SlotRigBaudRate,
    SlotRigComPort,
    SlotBandEdge,
    SlotVersion,
    SlotHamlibRig,
    SlotHamlibPort,
    SlotWidth,
};

// The Hamlib rig when config.ini names none: the network link to rigctld on this machine.
constexpr int DefaultHamlibRig = 2;
inline const QString DefaultHamlibPort = QStringLiteral("localhost:4532");

// The key written in front of each slot's value.
const std::array<QString, SettingLineCount> &SettingKeys();

// The raw text of each slot as read; an absent slot was not in the file (or not readable).
using SettingValues = std::array<std::optional<QString>, SettingSlotCount>;

// Splits a file into slots. Lines may end in CR LF, LF or CR alone; empty lines are skipped.
// Lines are matched to their setting by key, so a line left out (a negative window position is
// never written) does not shift later values; lines whose key is unknown fall back to their
// position. Lines without "=" hold their place and give nothing. Of the two "ListIndex" lines
// the first is the Parameters list's and the second the XMIT Mode's.
SettingValues ParseSettingsText(const QByteArray &content);

// The settings as the window applies them. An absent value keeps the control's initial state.
struct StoredSettings {
    std::optional<double> Left; // twips
    std::optional<double> Top;  // twips
    std::optional<int16_t> ComPort;
    std::optional<double> Height; // twips, outer height
    std::optional<bool> MnuNormal;
    std::optional<bool> MnuDiag;
    std::optional<int16_t> ParameterIndex; // Combo2
    std::optional<int16_t> XmitModeIndex;  // Combo4
    std::optional<int16_t> Sign;           // ChkSign state
    std::optional<int16_t> Spline;         // ChkSpline state
    std::optional<int16_t> SampleIndex;    // Combo5
    std::optional<QString> ControlProgram; // Combo6 text
    std::optional<QString> RigBaudRate;    // Combo7 text
    std::optional<QString> RigComPort;     // Combo8 text
    std::optional<int16_t> BandEdge;       // ChkEdge state
    std::optional<int16_t> Version;        // chkVersion state
    std::optional<int> HamlibRig;          // Hamlib's model number as stored (0 or less: none)
    std::optional<QString> HamlibPort;     // port-map name, device path or host:port
    std::optional<double> Width;           // twips, the window's width

    friend bool operator==(const StoredSettings &, const StoredSettings &) = default;
};

// Converts the slots with each setting's rule: leading numbers, rounded 16-bit integers (halves
// to even), Boolean text, texts unchanged. A value that does not convert stays absent.
StoredSettings DecodeSettings(const SettingValues &values);

// Writes the file's text. A negative window position leaves its line out.
QByteArray EncodeSettings(const StoredSettings &settings);

// Boolean text: "True"/"False" in any case, or a number (0 false, anything else true).
std::optional<bool> ParseBooleanText(const QString &text);

// Reads config.ini; a missing or unreadable file gives no slots at all.
SettingValues ReadSettingsFile(const QString &path);

// Writes config.ini through a temporary file that replaces the old one only when complete.
bool WriteSettingsFile(const QString &path, const StoredSettings &settings, QString *error);

} // namespace tarvo
