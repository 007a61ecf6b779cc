#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <deque>

namespace tarvo::soak {

// Pairs what the simulated meter says it sent for each command ("meter-reply <index> <kind>"
// lines of its journal) with what the window made of the reading that sent that command. Both
// come in command order, the window's readings one per command.
class ReplyLedger {
public:
    // One journal line; lines that are not meter-reply lines are ignored.
    void addJournalLine(const QByteArray &line);
    // `note` says when and what was read, for the list of mismatches.
    void addReading(bool accepted, const QByteArray &note = QByteArray());

    qint64 readings() const { return m_readings; }
    qint64 accepted() const { return m_accepted; }
    qint64 refused() const { return m_readings - m_accepted; }

    // Readings paired with a journal line, by what the meter sent and what the window did.
    qint64 goodAccepted() const { return m_goodAccepted; }
    qint64 goodRefused() const { return m_goodRefused; }
    qint64 badAccepted() const { return m_badAccepted; }
    qint64 badRefused() const { return m_badRefused; }
    // Bad replies sent, by kind.
    const QMap<QByteArray, qint64> &badKinds() const { return m_badKinds; }
    // Journal lines or readings still waiting for their partner.
    qint64 unpairedJournal() const { return static_cast<qint64>(m_kinds.size()); }
    qint64 unpairedReadings() const { return static_cast<qint64>(m_outcomes.size()); }
    // Journal lines out of order (an index other than the next one expected).
    qint64 journalGaps() const { return m_gaps; }
    // The first few readings whose outcome did not match what was sent: kind and note.
    const QList<QByteArray> &mismatches() const { return m_mismatches; }

private:
    void pair();

    std::deque<QByteArray> m_kinds;
    std::deque<std::pair<bool, QByteArray>> m_outcomes;
    QList<QByteArray> m_mismatches;
    qint64 m_nextIndex = 0;
    qint64 m_gaps = 0;
    qint64 m_readings = 0;
    qint64 m_accepted = 0;
    qint64 m_goodAccepted = 0;
    qint64 m_goodRefused = 0;
    qint64 m_badAccepted = 0;
    qint64 m_badRefused = 0;
    QMap<QByteArray, qint64> m_badKinds;
};

} // namespace tarvo::soak
