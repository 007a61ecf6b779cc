#pragma once

#include <QDBusConnection>

namespace qelbridge {

// Lets the connection take in whatever the bus delivers without ever pausing its reading.
//
// The bus library stops reading once the messages it has read but not yet freed pass a size
// limit (63 MiB by default), and restarts reading when they are freed. Qt frees a call on the
// thread that served it, which cannot restart the bus thread's reading: one big enough
// argument would leave the broker deaf for good while it keeps its name. A single message is
// bounded anyway (the bus carries at most 128 MiB); texts the broker keeps are capped.
void neverPauseReading(const QDBusConnection &bus);

} // namespace qelbridge
