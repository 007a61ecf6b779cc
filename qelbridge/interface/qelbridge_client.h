#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QString>

#include <memory>
#include <optional>

#include "qelman_proxy.h"

// Client side of the broker: a connector and the shared rig object as handles that hold the
// broker object while they live and release it when they go.
//
// Calls through the generated proxies block the calling thread until the broker answers. A
// process that also subscribes receivers must wait with waitServingEvents instead, since the
// broker delivers events to it before the call that raised them returns.

namespace qelbridge {

// The longest the client waits for the broker on any one call, connector creation and the
// QelMan read included. The broker answers at once; one that takes longer hangs.
inline constexpr int kCallTimeoutMs = 5000;

// Waits for `call` with an event loop running, so incoming calls (events) are served meanwhile.
QDBusMessage waitServingEvents(const QDBusPendingCall &call);

// What the rig object says of the key: PTT with the count of PTT reports made so far, and whether
// the program that reported the transceiver's state is still running.
struct PttReport {
    uint count = 0;          // PTTReport
    int ptt = 0;             // PTT: qelPTTRX, qelPTTTX, or kPttUnknown once its reporter has left
    bool rigControl = false; // RigControl
};

// One hold on a rig object, obtained from a connector.
class QelManHandle {
public:
    QelManHandle(const QDBusConnection &bus, const QDBusObjectPath &path);
    ~QelManHandle();
    QelManHandle(const QelManHandle &) = delete;
    QelManHandle &operator=(const QelManHandle &) = delete;

    QelManProxy &rig() { return *m_proxy; }
    QelManProxy *operator->() { return m_proxy.get(); }
    QString path() const { return m_proxy->path(); }

    // PTTReport, PTT and RigControl, read in that order within the proxy's timeout each. A PTT
    // read with a count larger than one read before a SetPTT was written after that SetPTT.
    // Nullopt with `error` set when a read fails: nothing is made up.
    std::optional<PttReport> readPttReport(QString *error = nullptr);

private:
    std::unique_ptr<QelManProxy> m_proxy;
};

// A connector, created in the broker (which the bus starts when it is not running).
class QelConnectorHandle {
public:
    // Nullptr with `error` set when the broker cannot be reached, refuses the connector or
    // does not answer within kCallTimeoutMs (starting it included).
    static std::unique_ptr<QelConnectorHandle> create(const QDBusConnection &bus,
                                                      QString *error = nullptr);
    ~QelConnectorHandle();
    QelConnectorHandle(const QelConnectorHandle &) = delete;
    QelConnectorHandle &operator=(const QelConnectorHandle &) = delete;

    // The shared rig object, as a further hold of its own.
    std::unique_ptr<QelManHandle> qelMan(QString *error = nullptr);
    QString path() const { return m_path; }

private:
    QelConnectorHandle(const QDBusConnection &bus, const QString &path);

    QDBusConnection m_bus;
    QString m_path;
};

// Sends Release to a broker object without waiting for the answer and without starting a
// broker that is gone.
void sendRelease(const QDBusConnection &bus, const QString &path, const char *interface);

} // namespace qelbridge
