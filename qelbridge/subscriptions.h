#pragma once

#include <QString>

#include <vector>

namespace qelbridge {

// One event receiver subscribed to a rig object: an object on a party's own connection.
struct Subscriber {
    unsigned cookie = 0;
    QString service; // unique bus name of the party
    QString path;
};

// The receivers subscribed to one rig object, in subscription order.
class Subscriptions {
public:
    unsigned add(const QString &service, const QString &path);
    // Only the party that subscribed a receiver may take it off again.
    bool remove(const QString &service, unsigned cookie);
    void removeService(const QString &service);
    bool contains(unsigned cookie) const;
    bool hasService(const QString &service) const;
    bool empty() const { return m_list.empty(); }
    const std::vector<Subscriber> &list() const { return m_list; }

private:
    std::vector<Subscriber> m_list;
    unsigned m_nextCookie = 1;
};

} // namespace qelbridge
