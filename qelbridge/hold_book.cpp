/*
 * Keeps each party's connectors and rig hold counts, plus a total per rig that changes by the same
 * amount in the same call. Entries that run out are erased rather than left empty or at zero, so
 * holdsAnything and empty can answer from the presence of keys alone.
 */
#include "qelbridge/hold_book.h"

namespace qelbridge {

void HoldBook::holdConnector(const QString &party, quint64 connector) {
    m_connectors[party].insert(connector);
}

bool HoldBook::releaseConnector(const QString &party, quint64 connector) {
    auto it = m_connectors.find(party);
    if (it == m_connectors.end() || !it->remove(connector))
        return false;
    if (it->isEmpty())
        m_connectors.erase(it);
    return true;
}

void HoldBook::holdRig(const QString &party, quint64 rig) {
    ++m_rigs[party][rig];
    ++m_rigTotals[rig];
}

bool HoldBook::releaseRig(const QString &party, quint64 rig) {
    auto holder = m_rigs.find(party);
    if (holder == m_rigs.end())
        return false;
    auto count = holder->find(rig);
    if (count == holder->end())
        return false;
    // If A holds a rig twice and B once, A's first release leaves 1 for A and 2 in total; the
    // second erases A's entry while the total stays at 1.
    if (--count.value() == 0)
        holder->erase(count);
    if (holder->isEmpty())
        m_rigs.erase(holder);
    if (--m_rigTotals[rig] == 0)
        m_rigTotals.remove(rig);
    return true;
}

HoldBook::Dropped HoldBook::dropParty(const QString &party) {
    Dropped dropped;
    const QSet<quint64> connectors = m_connectors.take(party);
    dropped.connectors.assign(connectors.begin(), connectors.end());
    const QHash<quint64, int> rigs = m_rigs.take(party);
    for (auto it = rigs.begin(); it != rigs.end(); ++it) {
        dropped.rigs.push_back(it.key());
        // Takes off all of the party's holds at once: a total of 5 with 3 held here leaves 2.
        if ((m_rigTotals[it.key()] -= it.value()) <= 0)
            m_rigTotals.remove(it.key());
    }
    return dropped;
}

bool HoldBook::holdsAnything(const QString &party) const {
    return m_connectors.contains(party) || m_rigs.contains(party);
}

} // namespace qelbridge
