/*
 * Translates meter faults to and from their names and damages a good reply according to the fault.
 * One table serves all the name functions. No state is kept between replies: the caller's index
 * drives Alternate, and noise comes from the global generator, so it differs from run to run.
 */
#include "tools/stationsim/meter_fault.h"

#include <QList>
#include <QRandomGenerator>
#include <array>
#include <utility>

namespace tarvo::stationsim {

namespace {

// The order here is the order meterFaultNames() lists. A new fault needs an entry, a larger array
// size and a case in applyMeterFault.
constexpr std::array<std::pair<MeterFault, const char *>, 8> kNames{{
    {MeterFault::None, "none"},
    {MeterFault::Silent, "silent"},
    {MeterFault::Short, "short"},
    {MeterFault::Newline, "newline"},
    {MeterFault::Garbage, "garbage"},
    {MeterFault::Alternate, "alternate"},
    {MeterFault::Late, "late"},
    {MeterFault::Digits, "digits"},
}};

QByteArray garbageLike(const QByteArray &reply) {
    QByteArray noise(reply.size(), '\0');
    auto *random = QRandomGenerator::global();
    for (char &c : noise)
        c = static_cast<char>(random->bounded(256));
    // One random byte in 256 would be a ';' here and make the noise open like a real reply.
    if (!noise.isEmpty() && noise[0] == ';')
        noise[0] = '?';
    return noise;
}

// 1-based first and last columns of the fields a reader takes: power, |Z|, phase, power
// level and SWR.
constexpr int kReadFields[][2] = {{2, 8}, {10, 14}, {16, 20}, {35, 38}, {40, 43}};
// What noise makes of a digit here: nothing a number can hold (no digit, blank, sign or point).
constexpr char kNoise[] = "O#?!*lI~";

QByteArray withDigitGarbled(const QByteArray &reply) {
    QList<qsizetype> digits;
    // Columns count from 1 and include the last, so {2, 8} covers offsets 1 to 7. The second bound
    // keeps a short reply from being read past its end.
    for (const auto &field : kReadFields)
        for (qsizetype at = field[0] - 1; at < field[1] && at < reply.size(); ++at)
            if (reply[at] >= '0' && reply[at] <= '9')
                digits << at;
    // Without a digit there is no position to draw from, so the reply goes back undamaged.
    if (digits.isEmpty())
        return reply;
    auto *random = QRandomGenerator::global();
    QByteArray noisy = reply;
    // sizeof counts the terminating null, so one is taken off to draw among the 8 noise
    // characters.
    noisy[digits[random->bounded(static_cast<int>(digits.size()))]] =
        kNoise[random->bounded(static_cast<int>(sizeof kNoise - 1))];
    return noisy;
}

} // namespace

QStringList meterFaultNames() {
    QStringList names;
    for (const auto &[fault, name] : kNames)
        names << QLatin1String(name);
    return names;
}

std::optional<MeterFault> meterFaultFromName(const QString &name) {
    for (const auto &[fault, text] : kNames)
        if (name == QLatin1String(text))
            return fault;
    return std::nullopt;
}

QString meterFaultName(MeterFault fault) {
    for (const auto &[f, text] : kNames)
        if (f == fault)
            return QLatin1String(text);
    return QString();
}

QByteArray applyMeterFault(const QByteArray &reply, MeterFault fault, quint64 index) {
    switch (fault) {
    case MeterFault::None:
    case MeterFault::Late:
        return reply;
    case MeterFault::Silent:
        return QByteArray();
    case MeterFault::Short:
        return reply.left(reply.size() - 1);
    case MeterFault::Newline:
        return reply + '\r';
    case MeterFault::Garbage:
        return garbageLike(reply);
    case MeterFault::Alternate:
        // Commands 0, 2 and 4 get the good reply, 1, 3 and 5 get noise.
        return index % 2 == 0 ? reply : garbageLike(reply);
    case MeterFault::Digits:
        return withDigitGarbled(reply);
    }
    return reply;
}

} // namespace tarvo::stationsim
