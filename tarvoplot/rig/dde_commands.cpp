/*
 * Builds the command texts for the two DDE programs; sending them is left to the rig paths.
 * Commander gets frequency and mode together, as length-tagged fields of one command, while HRD
 * gets them as two separate plain commands. Both mode lists come from one switch and differ only
 * in the word used for FSK.
 */
#include "tarvoplot/rig/dde_commands.h"

namespace tarvo {

namespace {
const QString CommanderPrefix = QStringLiteral("000");

std::optional<QString> modeText(int xmitModeIndex, const QString &fsk) {
    switch (xmitModeIndex) {
    case 0:
        return QStringLiteral("CW");
    case 1:
        return QStringLiteral("AM");
    case 2:
        return fsk;
    default:
        return std::nullopt;
    }
}
} // namespace

QString EncodeField(const QString &Name, const QString &Data) {
    if (Name.isEmpty())
        return QString();
    // The length counts the UTF-16 units of Data alone: "xcvrfreq" with "14035" gives
    // "<xcvrfreq:5>14035". Empty data still yields a field, with length 0.
    return u'<' + Name + u':' + QString::number(Data.size()) + u'>' + Data;
}

QString CommanderFreqModeCommand(const QString &theFreq, const QString &theMode) {
    return CommanderPrefix + QStringLiteral("xcvrfreqmode") +
           EncodeField(QStringLiteral("xcvrfreq"), theFreq) +
           EncodeField(QStringLiteral("xcvrmode"), theMode);
}

QString CommanderTransmitCommand() {
    return CommanderPrefix + QStringLiteral("transmit");
}

QString CommanderReceiveCommand() {
    return CommanderPrefix + QStringLiteral("receive");
}

std::optional<QString> CommanderModeText(int xmitModeIndex) {
    return modeText(xmitModeIndex, QStringLiteral("RTTY"));
}

QString HrdFreqCommand(const QString &hertz) {
    return QStringLiteral("freq ") + hertz;
}

QString HrdModeCommand(const QString &mode) {
    return QStringLiteral("mode ") + mode;
}

QString HrdTransmitCommand() {
    return QStringLiteral("butn tx=on");
}

QString HrdReceiveCommand() {
    return QStringLiteral("butn tx=off");
}

std::optional<QString> HrdModeText(int xmitModeIndex) {
    return modeText(xmitModeIndex, QStringLiteral("FSK"));
}

} // namespace tarvo
