#pragma once

#include <QHash>
#include <QString>

#include <map>
#include <vector>

namespace qelbridge {

// One event receiver subscribed to a rig object: an object on a party's own connection.
struct Subscriber {
    unsigned cookie = 0;
    QString service; // unique bus name of the party
    QString path;
};

// The receivers subscribed to one rig object, in subscription order. Looking a receiver up by its
// cookie or its party costs the same however many there are, so an event costs in proportion to
// the receivers it reaches.
class Subscriptions {
public:
    // One party may hold this many subscriptions on one rig object: far more than any real
    // program uses, few enough that no party can make every event slow for the others.
    static constexpr int kMaxPerParty = 64;

    // 0 when the party already holds kMaxPerParty subscriptions.
    unsigned add(const QString &service, const QString &path);
    // Only the party that subscribed a receiver may take it off again.
    bool remove(const QString &service, unsigned cookie);
    void removeService(const QString &service);
    bool contains(unsigned cookie) const { return m_orderOfCookie.contains(cookie); }
    bool hasService(const QString &service) const { return m_countOfService.contains(service); }
    bool empty() const { return m_byOrder.empty(); }
    std::vector<Subscriber> list() const;

private:
    void erase(std::map<quint64, Subscriber>::iterator it);

    std::map<quint64, Subscriber> m_byOrder; // subscription order → receiver
    QHash<unsigned, quint64> m_orderOfCookie;
    QHash<QString, int> m_countOfService;
    quint64 m_nextOrder = 0;
    unsigned m_nextCookie = 1;
};

} // namespace qelbridge
