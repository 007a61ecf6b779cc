#pragma once

#include <QByteArray>
#include <QRandomGenerator>

namespace tarvo::stationsim {

// What one command of a mixed run got. Every kind but Good is a reply a poller that takes
// exactly 43 characters beginning with ';' within its wait must refuse.
enum class MixedReply {
    Good,      // the reply, at once
    Garbled,   // line noise: some bytes changed, the ';' among them
    Short,     // the reply cut short
    Long,      // the reply with a line end after it
    Late,      // nothing now; the reply goes out in front of the next one
    Missing,   // nothing at all
    AfterLate, // the held late reply and this one together, twice the length
};

const char *mixedReplyName(MixedReply kind);

// A share of bad replies for a long run: each command is bad with the given chance, and the
// bad ones take the kinds Garbled, Short, Long, Late and Missing in turn. A Late reply is held
// until the next command, so whether a poll sees it is never a matter of timing: that next
// command is always answered in full, and the two arrive together.
class MeterReplyMix {
public:
    MeterReplyMix(double badPercent, quint32 seed);

    // Decides the next command's kind and returns the bytes to send for it (maybe none).
    QByteArray next(const QByteArray &reply, MixedReply *kind);

private:
    double m_badShare;
    QRandomGenerator m_random;
    int m_turn = 0;
    QByteArray m_held;
};

} // namespace tarvo::stationsim
