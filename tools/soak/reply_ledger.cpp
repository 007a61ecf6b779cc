/*
 * Matches two streams that may run ahead of each other. Each side queues its entry and calls
 * pair(), which takes from both fronts until one queue is empty. Order of arrival alone decides
 * the pairs; the journal index serves only to count gaps.
 */
#include "tools/soak/reply_ledger.h"

#include <QList>

namespace tarvo::soak {

namespace {
constexpr qsizetype kMostMismatchesKept = 20;
}

void ReplyLedger::addJournalLine(const QByteArray &line) {
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 3 || words[0] != "meter-reply")
        return;
    bool ok = false;
    const qint64 index = words[1].toLongLong(&ok);
    if (!ok)
        return;
    // Counting resumes from the index seen: expecting 3 and reading 5 adds one gap, then 6 is
    // expected.
    if (index != m_nextIndex)
        ++m_gaps;
    m_nextIndex = index + 1;
    m_kinds.push_back(words[2]);
    if (words[2] != "good")
        ++m_badKinds[words[2]];
    pair();
}

void ReplyLedger::addReading(bool accepted, const QByteArray &note) {
    ++m_readings;
    if (accepted)
        ++m_accepted;
    m_outcomes.emplace_back(accepted, note);
    pair();
}

void ReplyLedger::pair() {
    while (!m_kinds.empty() && !m_outcomes.empty()) {
        const bool good = m_kinds.front() == "good";
        // A copy, because `accepted` is still read after the entry is popped.
        const auto [accepted, note] = m_outcomes.front();
        // Past the limit only the text is dropped; the counters below still count the mismatch.
        if (good != accepted && m_mismatches.size() < kMostMismatchesKept)
            m_mismatches << m_kinds.front() +
                                (accepted ? " reply accepted, " : " reply refused, ") + note;
        m_kinds.pop_front();
        m_outcomes.pop_front();
        if (good)
            ++(accepted ? m_goodAccepted : m_goodRefused);
        else
            ++(accepted ? m_badAccepted : m_badRefused);
    }
}

} // namespace tarvo::soak
