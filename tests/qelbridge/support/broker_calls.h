#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Calls one party makes on the broker. Each waits with the event loop running, so receivers in
// this process are served while the broker delivers events.

QDBusMessage callBroker(const QDBusConnection &bus, const QString &path, const char *interface,
                        const QString &member, const QVariantList &args = {});
QDBusMessage callRig(const QDBusConnection &bus, const QString &rig, const QString &member,
                     const QVariantList &args = {});
// The same call, not waited for.
QDBusPendingCall callRigAsync(const QDBusConnection &bus, const QString &rig, const QString &member,
                              const QVariantList &args = {});

// Empty when the call fails.
QString createConnector(const QDBusConnection &bus);
QString rigOf(const QDBusConnection &bus, const QString &connector);

QVariant rigProperty(const QDBusConnection &bus, const QString &rig, const QString &name);
QVariantMap rigProperties(const QDBusConnection &bus, const QString &rig);
QDBusMessage setRigProperty(const QDBusConnection &bus, const QString &rig, const QString &name,
                            const QVariant &value);

// Subscribes the receiver exported at `receiverPath` on `bus`; 0 when refused.
unsigned advise(const QDBusConnection &bus, const QString &rig, const QString &receiverPath);
