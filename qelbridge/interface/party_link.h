#pragma once

#include "qelbridge/interface/qelbridge_client.h"
#include "qelbridge/interface/qelman_receiver.h"

#include <QDBusConnection>
#include <QString>
#include <functional>
#include <memory>

namespace qelbridge {

// A party's hold on the broker: its connector, the shared rig object and the receiver through
// which it is told of every event, subscribed with Advise.
struct PartyLink {
    std::unique_ptr<QelConnectorHandle> connector;
    std::unique_ptr<QelManHandle> rig;
    std::unique_ptr<QelManReceiver> receiver;
};

// Joins the broker on `bus` (starting it if needed): a connector, its rig object with
// `callTimeoutMs` on every call, and a receiver exported at `receiverPath` that hands every
// event to `onEvent`, subscribed with Advise. False with `error` when there is no bus or no
// broker.
bool JoinAsParty(QDBusConnection bus, const QString &receiverPath, int callTimeoutMs,
                 std::function<void(const QString &event)> onEvent, PartyLink *link,
                 QString *error);

} // namespace qelbridge
