/*
 * Builds a party's link step by step and stops at the first failure with the reason in `error`.
 * Whatever was obtained before a failure stays in `link`, whose handles send Release when they are
 * destroyed.
 */
#include "qelbridge/interface/party_link.h"

namespace qelbridge {

bool JoinAsParty(QDBusConnection bus, const QString &receiverPath, int callTimeoutMs,
                 std::function<void(const QString &event)> onEvent, PartyLink *link,
                 QString *error) {
    if (!bus.isConnected()) {
        *error = QStringLiteral("no D-Bus session bus");
        return false;
    }
    link->connector = QelConnectorHandle::create(bus, error);
    if (!link->connector)
        return false;
    link->rig = link->connector->qelMan(error);
    if (!link->rig)
        return false;
    link->rig->rig().setTimeout(callTimeoutMs);
    link->receiver = std::make_unique<QelManReceiver>();
    // Connected before the export, so no event can arrive without a handler.
    QObject::connect(link->receiver.get(), &QelManReceiver::eventRaised, link->receiver.get(),
                     std::move(onEvent));
    if (!link->receiver->exportOn(bus, receiverPath)) {
        *error = QStringLiteral("cannot export the event receiver");
        return false;
    }
    // Needs the exported receiver and a running event loop, since the broker may deliver events
    // before a call returns.
    const QDBusMessage advised =
        waitServingEvents((*link->rig)->Advise(QDBusObjectPath(receiverPath)));
    if (advised.type() != QDBusMessage::ReplyMessage) {
        *error = advised.errorMessage();
        return false;
    }
    return true;
}

} // namespace qelbridge
