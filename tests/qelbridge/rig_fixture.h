#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>

#include "qelbridge/interface/qelman_receiver.h"
#include "support/broker_calls.h"
#include "support/private_bus.h"

// A private bus with the broker started on it, one party holding a connector and the rig
// object, and a receiver of that party subscribed to the rig's events.
struct RigFixture {
    std::unique_ptr<PrivateBus> bus;
    QDBusConnection party{QString()};
    QString connector;
    QString rig;
    std::unique_ptr<qelbridge::QelManReceiver> receiver;
    QStringList events;

    bool setUp() {
        bus = std::make_unique<PrivateBus>();
        QString error;
        if (!bus->start(&error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        party = bus->openParty();
        connector = createConnector(party);
        rig = rigOf(party, connector);
        receiver = std::make_unique<qelbridge::QelManReceiver>();
        QObject::connect(receiver.get(), &qelbridge::QelManReceiver::eventRaised,
                         [this](const QString &event) { events << event; });
        return !rig.isEmpty() && receiver->exportOn(party, QStringLiteral("/receiver")) &&
               advise(party, rig, QStringLiteral("/receiver")) != 0;
    }

    void tearDown() {
        receiver.reset();
        bus.reset();
        events.clear();
    }
};
