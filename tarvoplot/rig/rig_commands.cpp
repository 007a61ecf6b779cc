/*
 * Turns a frequency in MHz into the whole kHz or Hz that the control paths send, and builds the
 * serial commands for Kenwood-protocol and K2 radios. The frequency functions build on each other,
 * so the kHz text shown as the rig frequency and the digits sent to a Kenwood radio are cut the
 * same way.
 */
#include "tarvoplot/rig/rig_commands.h"

#include <cmath>

namespace tarvo {

namespace {
QString wholePart(double value) {
    const double floored = std::floor(value);
    // NaN, infinity and negative values all become "0", so no sign or word can get into a command.
    if (!std::isfinite(floored) || floored < 0)
        return QStringLiteral("0");
    return QString::number(floored, 'f', 0);
}
} // namespace

QString RigFreqText(double mhz) {
    return wholePart(mhz * 1000.01);
}

qint64 RigHertz(double mhz) {
    const double floored = std::floor(mhz * 1000000.01);
    if (!std::isfinite(floored) || floored < 0)
        return 0;
    // The cap comes before the cast because converting a double outside the qint64 range is
    // undefined.
    return floored < 9e18 ? static_cast<qint64>(floored) : qint64(9e18);
}

QString RigHertzText(double mhz) {
    return QString::number(RigHertz(mhz));
}

QString RigFreqDigits(double mhz) {
    // 14.035 MHz gives "14035", padded to "00014035", then "00014035000"; anything finer than 1
    // kHz is dropped.
    return RigFreqText(mhz).rightJustified(8, u'0') + QStringLiteral("000");
}

std::optional<int> KenwoodModeNumber(int xmitModeIndex) {
    switch (xmitModeIndex) {
    case 0:
        return 3;
    case 1:
        return 5;
    case 2:
        return 6;
    default:
        return std::nullopt;
    }
}

QByteArray KenwoodSetFrequency(double mhz) {
    return "FA" + RigFreqDigits(mhz).toLatin1() + ";";
}

QByteArray KenwoodSetMode(int mode) {
    return "MD" + QByteArray::number(mode) + ";";
}

QByteArray RigTransmitCommand(const QString &controlProgram) {
    if (controlProgram == u"Kenwood")
        return "TX;";
    if (controlProgram == u"K2")
        return "SW20;";
    // KenwoodRigPath::write takes an empty command as success and sends nothing.
    return {};
}

QByteArray RigReceiveCommand(const QString &controlProgram) {
    if (controlProgram == u"Kenwood")
        return "RX;";
    if (controlProgram == u"K2")
        return "SW20;";
    return {};
}

QByteArray RigUnkeyCommand() {
    return "RX;";
}

} // namespace tarvo
