#pragma once

#include <QString>

namespace qelbridge {

// Path of the broker object numbered `id` under `prefix`. Numbers are written with a fixed width
// so that paths sort in the order objects are made: the bus library keeps exported objects in
// sorted arrays, and appending at the end keeps thousands of connectors cheap to add.
inline QString objectPath(const char *prefix, quint64 id) {
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(id, 10, 10, QLatin1Char('0'));
}

} // namespace qelbridge
