#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

namespace qelbridge {

// Who holds which broker object: each connector is held by the party that created it, and each
// call to a connector's QelMan adds one hold of the calling party on the rig object.
class HoldBook {
public:
    void holdConnector(const QString &party, quint64 connector);
    bool releaseConnector(const QString &party, quint64 connector);

    void holdRig(const QString &party, quint64 rig);
    bool releaseRig(const QString &party, quint64 rig);
    int rigHolds(quint64 rig) const { return m_rigTotals.value(rig); }

    // Everything the party held, now released: its connectors and the rigs it had holds on.
    struct Dropped {
        std::vector<quint64> connectors;
        std::vector<quint64> rigs;
    };
    Dropped dropParty(const QString &party);

    bool holdsAnything(const QString &party) const;
    bool empty() const { return m_connectors.isEmpty() && m_rigTotals.isEmpty(); }

private:
    QHash<QString, QSet<quint64>> m_connectors; // party → connectors
    QHash<QString, QHash<quint64, int>> m_rigs; // party → rig → holds
    QHash<quint64, int> m_rigTotals;            // rig → holds of all parties
};

} // namespace qelbridge
