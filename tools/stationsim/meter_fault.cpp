#include "tools/stationsim/meter_fault.h"

#include <QRandomGenerator>
#include <array>
#include <utility>

namespace tarvo::stationsim {

namespace {

constexpr std::array<std::pair<MeterFault, const char *>, 7> kNames{{
    {MeterFault::None, "none"},
    {MeterFault::Silent, "silent"},
    {MeterFault::Short, "short"},
    {MeterFault::Newline, "newline"},
    {MeterFault::Garbage, "garbage"},
    {MeterFault::Alternate, "alternate"},
    {MeterFault::Late, "late"},
}};

QByteArray garbageLike(const QByteArray &reply) {
    QByteArray noise(reply.size(), '\0');
    auto *random = QRandomGenerator::global();
    for (char &c : noise)
        c = static_cast<char>(random->bounded(256));
    if (!noise.isEmpty() && noise[0] == ';')
        noise[0] = '?';
    return noise;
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
        return index % 2 == 0 ? reply : garbageLike(reply);
    }
    return reply;
}

} // namespace tarvo::stationsim
