/*
 * Picks what each command of a mixed run receives. A held late reply is released first, without a
 * draw; otherwise one random draw decides good or bad, and a turn counter picks the bad kind.
 * Since the held bytes and the counter carry over, next() must be called once per command, in
 * order.
 */
#include "tools/stationsim/meter_mix.h"

#include <array>

namespace tarvo::stationsim {

namespace {

constexpr std::array kBadKinds{MixedReply::Garbled, MixedReply::Short, MixedReply::Long,
                               MixedReply::Late, MixedReply::Missing};

} // namespace

const char *mixedReplyName(MixedReply kind) {
    switch (kind) {
    case MixedReply::Good:
        return "good";
    case MixedReply::Garbled:
        return "garbled";
    case MixedReply::Short:
        return "short";
    case MixedReply::Long:
        return "long";
    case MixedReply::Late:
        return "late";
    case MixedReply::Missing:
        return "missing";
    case MixedReply::AfterLate:
        return "after-late";
    }
    return "?";
}

MeterReplyMix::MeterReplyMix(double badPercent, quint32 seed)
    : m_badShare(badPercent / 100.0), m_random(seed) {}

QByteArray MeterReplyMix::next(const QByteArray &reply, MixedReply *kind) {
    if (!m_held.isEmpty()) {
        *kind = MixedReply::AfterLate;
        const QByteArray both = m_held + reply;
        m_held.clear();
        return both;
    }
    // The draw is at least 0 and below 1, so a share of 0 never gives a bad reply. An empty reply
    // counts as good, which keeps the code below from indexing into nothing.
    if (reply.isEmpty() || m_random.generateDouble() >= m_badShare) {
        *kind = MixedReply::Good;
        return reply;
    }
    *kind = kBadKinds[static_cast<size_t>(m_turn++) % kBadKinds.size()];
    switch (*kind) {
    case MixedReply::Garbled: {
        QByteArray noisy = reply;
        // Changes 1 to 4 bytes, though draws may hit the same place twice. The first byte then
        // becomes 0x80 or higher, which cannot be ';'.
        for (int flips = 1 + static_cast<int>(m_random.bounded(4)); flips > 0; --flips) {
            const auto at =
                static_cast<qsizetype>(m_random.bounded(static_cast<int>(reply.size())));
            noisy[at] = static_cast<char>(m_random.bounded(256));
        }
        // Noise that happens to leave the ';' in place would make a reply a poller must take.
        noisy[0] = static_cast<char>(0x80 | m_random.bounded(128));
        return noisy;
    }
    case MixedReply::Short:
        // The bound is exclusive: 43 characters are cut to between 0 and 42.
        return reply.left(m_random.bounded(static_cast<int>(reply.size())));
    case MixedReply::Long:
        return reply + "\r\n";
    case MixedReply::Late:
        m_held = reply;
        return {};
    default:
        return {};
    }
}

} // namespace tarvo::stationsim
