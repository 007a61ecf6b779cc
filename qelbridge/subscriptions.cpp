/*
 * Keeps receivers in three containers that must change together: a map by rising order number, a
 * hash from cookie to that number, and a count per party. add() fills all three and both ways of
 * removal go through erase(), so remove() can follow a cookie found in the hash into the map
 * without a further test.
 */
#include "qelbridge/subscriptions.h"

namespace qelbridge {

unsigned Subscriptions::add(const QString &service, const QString &path) {
    if (m_countOfService.value(service) >= kMaxPerParty)
        return 0;
    // Cookies are never 0 and never handed out twice while in use, even after wrapping.
    while (m_nextCookie == 0 || contains(m_nextCookie))
        ++m_nextCookie;
    const unsigned cookie = m_nextCookie++;
    const quint64 order = m_nextOrder++;
    m_byOrder.emplace(order, Subscriber{cookie, service, path});
    m_orderOfCookie.insert(cookie, order);
    ++m_countOfService[service];
    return cookie;
}

bool Subscriptions::remove(const QString &service, unsigned cookie) {
    const auto order = m_orderOfCookie.constFind(cookie);
    if (order == m_orderOfCookie.cend())
        return false;
    const auto it = m_byOrder.find(order.value());
    if (it->second.service != service)
        return false;
    erase(it);
    return true;
}

void Subscriptions::removeService(const QString &service) {
    if (!hasService(service))
        return;
    for (auto it = m_byOrder.begin(); it != m_byOrder.end();) {
        // Taken first because erase() invalidates `it`; other map iterators stay valid.
        const auto next = std::next(it);
        if (it->second.service == service)
            erase(it);
        it = next;
    }
}

std::vector<Subscriber> Subscriptions::list() const {
    std::vector<Subscriber> receivers;
    receivers.reserve(m_byOrder.size());
    for (const auto &[order, receiver] : m_byOrder)
        receivers.push_back(receiver);
    return receivers;
}

void Subscriptions::erase(std::map<quint64, Subscriber>::iterator it) {
    m_orderOfCookie.remove(it->second.cookie);
    const auto count = m_countOfService.find(it->second.service);
    // A count of 0 must not stay behind, since hasService() only tests whether the key exists.
    if (--count.value() == 0)
        m_countOfService.erase(count);
    // Comes last: the steps above still read the cookie and service stored in this entry.
    m_byOrder.erase(it);
}

} // namespace qelbridge
