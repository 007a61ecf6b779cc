/*
 * Turns one wattmeter reply into readings and the impedance and reflection values derived from
 * them. TakeReply runs the whole path: frame check, shape check of the fields, then parsing and
 * storing. The number reader tolerates text that the shape check refuses, so the checks have to
 * come first.
 */
#include "tarvoplot/meter/meter_values.h"

#include "tarvoplot/meter/numbers.h"

#include <cmath>

namespace tarvo {

namespace {

// Degrees to radians the way the meter's arithmetic does it, not 180/pi.
constexpr double DegreeDivisor = 57.3;

// Columns are 1-based and inclusive, so 10 to 14 becomes mid(9, 5).
double field(const QByteArray &reply, int firstColumn, int lastColumn) {
    QString text = QString::fromLatin1(reply.mid(firstColumn - 1, lastColumn - firstColumn + 1));
    return LeadingNumber(text);
}

} // namespace

bool IsAcceptedReply(const QByteArray &reply) {
    return reply.size() == MeterReplyLength && reply.at(0) == ';';
}

namespace {

// Stricter than LeadingNumber, which skips blanks anywhere: "1 2.5" would read as 12.5 there but
// is refused here, where blanks may only lead.
bool isMeterNumber(QByteArrayView field) {
    qsizetype i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    if (i < field.size() && field[i] == '-')
        ++i;
    int digits = 0;
    int points = 0;
    for (; i < field.size(); ++i) {
        const char c = field[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && ++points == 1)
            continue;
        else
            return false;
    }
    return digits > 0;
}

} // namespace

bool HasMeterNumberShapes(const QByteArray &reply) {
    if (reply.size() < MeterReplyLength)
        return false;
    const QByteArrayView r(reply);
    // 1-based first column and width of power, |Z|, phase, power level and SWR.
    constexpr int fields[][2] = {{2, 7}, {10, 5}, {16, 5}, {35, 4}, {40, 4}};
    for (const auto &f : fields)
        if (!isMeterNumber(r.sliced(f[0] - 1, f[1])))
            return false;
    return true;
}

MeterFields ParseReplyFields(const QByteArray &reply) {
    MeterFields f;
    f.power = field(reply, 2, 8);
    f.powerLevel = field(reply, 35, 38);
    f.z = field(reply, 10, 14);
    f.phase = field(reply, 16, 20);
    f.swr = SwrFixed::fromDouble(field(reply, 40, 43));
    return f;
}

void ApplyReply(MeterValues &values, const QByteArray &reply, const MeterFields &fields) {
    values.LastReply = QString::fromLatin1(reply);
    values.MeterPower = fields.power;
    values.MeterPowerLevel = fields.powerLevel;
    values.MeterZ = fields.z;
    values.MeterPhase = fields.phase;
    values.MeterSWR = fields.swr;

    // R loses its sign while X keeps that of the phase: 50 at -60 degrees gives R 25.0 and X
    // -43.3.
    values.MeterR = std::fabs(values.MeterZ * std::cos(values.MeterPhase / DegreeDivisor));
    values.MeterX = values.MeterZ * std::sin(values.MeterPhase / DegreeDivisor);

    // SWR 1.50 is count 15000, so 5000 / 25000 gives rho 0.2 and a return loss of about 13.98. A
    // rho of 0 or below has no usable logarithm and gets 50.
    int64_t difference = values.MeterSWR.count - SwrFixed::Scale;
    int64_t sum = values.MeterSWR.count + SwrFixed::Scale;
    if (sum == 0)
        return; // SWR of -1: no reflection coefficient to derive from this reply
    values.MeterRho = static_cast<double>(difference) / static_cast<double>(sum);
    values.MeterReturnLoss = values.MeterRho > 0 ? -20.0 * Log10(values.MeterRho) : 50.0;
}

bool TakeReply(MeterValues &values, const QByteArray &reply) {
    values.LastReply.clear();
    if (!IsAcceptedReply(reply) || !HasMeterNumberShapes(reply))
        return false;
    ApplyReply(values, reply, ParseReplyFields(reply));
    return true;
}

} // namespace tarvo
