#pragma once

#include <QString>

namespace tarvo::qelrig {

// rigctld answers a read from its own cache of the radio's state for half a second (its
// default), so a PTT switched at the radio would reach us that late. Asks the rigctld at
// `endpoint` ("host:port") to read the radio every time ("\set_cache 0"), waiting at most
// `timeoutMs` in all. False with `error` when it cannot be reached or refuses.
bool TurnOffRigctldCache(const QString &endpoint, int timeoutMs, QString *error);

} // namespace tarvo::qelrig
