#include "qelbridge/subscriptions.h"

#include <algorithm>

namespace qelbridge {

unsigned Subscriptions::add(const QString &service, const QString &path) {
    // Cookies are never 0 and never handed out twice while in use, even after wrapping.
    while (m_nextCookie == 0 || contains(m_nextCookie))
        ++m_nextCookie;
    const unsigned cookie = m_nextCookie++;
    m_list.push_back({cookie, service, path});
    return cookie;
}

bool Subscriptions::remove(const QString &service, unsigned cookie) {
    auto it = std::find_if(m_list.begin(), m_list.end(), [&](const Subscriber &s) {
        return s.cookie == cookie && s.service == service;
    });
    if (it == m_list.end())
        return false;
    m_list.erase(it);
    return true;
}

void Subscriptions::removeService(const QString &service) {
    std::erase_if(m_list, [&](const Subscriber &s) { return s.service == service; });
}

bool Subscriptions::contains(unsigned cookie) const {
    return std::any_of(m_list.begin(), m_list.end(),
                       [&](const Subscriber &s) { return s.cookie == cookie; });
}

bool Subscriptions::hasService(const QString &service) const {
    return std::any_of(m_list.begin(), m_list.end(),
                       [&](const Subscriber &s) { return s.service == service; });
}

} // namespace qelbridge
