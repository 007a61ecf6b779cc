#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace qelbridge {

// An event receiver for the rig object: exported on a party's own connection and subscribed
// with Advise. Every event arrives as eventRaised(name); the broker waits for the handler to
// return, so a slot connected directly may call back into the broker. It must then wait for
// that call with an event loop running (see qelbridge_client.h), because the broker may deliver
// a further event to this receiver before the call returns.
class QelManReceiver : public QObject {
    Q_OBJECT
public:
    explicit QelManReceiver(QObject *parent = nullptr);

    // Exports the receiver at `path` on `bus`; false when the path is taken.
    bool exportOn(QDBusConnection bus, const QString &path);

    // Called by the generated adaptor, one per event of the rig object.
    void RaiseData() { emit eventRaised(QStringLiteral("RaiseData")); }
    void RaiseCallSign() { emit eventRaised(QStringLiteral("RaiseCallSign")); }
    void RaiseComment() { emit eventRaised(QStringLiteral("RaiseComment")); }
    void RaiseVFO() { emit eventRaised(QStringLiteral("RaiseVFO")); }
    void RaiseSplit() { emit eventRaised(QStringLiteral("RaiseSplit")); }
    void RaiseSpot() { emit eventRaised(QStringLiteral("RaiseSpot")); }
    void RaiseAeqB() { emit eventRaised(QStringLiteral("RaiseAeqB")); }
    void RaiseTXFreq() { emit eventRaised(QStringLiteral("RaiseTXFreq")); }
    void RaiseStepOpFreq() { emit eventRaised(QStringLiteral("RaiseStepOpFreq")); }
    void RaiseResetSMeter() { emit eventRaised(QStringLiteral("RaiseResetSMeter")); }
    void RaiseBand() { emit eventRaised(QStringLiteral("RaiseBand")); }
    void RaiseUpdated() { emit eventRaised(QStringLiteral("RaiseUpdated")); }
    void RaiseMirlaWindow() { emit eventRaised(QStringLiteral("RaiseMirlaWindow")); }
    void RaiseRPT() { emit eventRaised(QStringLiteral("RaiseRPT")); }
    void RaiseTuner() { emit eventRaised(QStringLiteral("RaiseTuner")); }
    void RaisePTT() { emit eventRaised(QStringLiteral("RaisePTT")); }
    void RaiseClarifier() { emit eventRaised(QStringLiteral("RaiseClarifier")); }
    void RaiseDial() { emit eventRaised(QStringLiteral("RaiseDial")); }
    void RaiseUpDown() { emit eventRaised(QStringLiteral("RaiseUpDown")); }
    void RaiseMemory() { emit eventRaised(QStringLiteral("RaiseMemory")); }
    void RaiseAutoMode() { emit eventRaised(QStringLiteral("RaiseAutoMode")); }
    void RaiseMirla() { emit eventRaised(QStringLiteral("RaiseMirla")); }
    void RaiseRefresh() { emit eventRaised(QStringLiteral("RaiseRefresh")); }
    void RaiseWindowState() { emit eventRaised(QStringLiteral("RaiseWindowState")); }
    void OK() { emit eventRaised(QStringLiteral("OK")); }
    void RaiseVFOM() { emit eventRaised(QStringLiteral("RaiseVFOM")); }
    void RaiseFreq() { emit eventRaised(QStringLiteral("RaiseFreq")); }
    void RaiseMode() { emit eventRaised(QStringLiteral("RaiseMode")); }
    void RaiseFilter() { emit eventRaised(QStringLiteral("RaiseFilter")); }
    void RaiseMonitoring() { emit eventRaised(QStringLiteral("RaiseMonitoring")); }
    void RaiseDual() { emit eventRaised(QStringLiteral("RaiseDual")); }

signals:
    void eventRaised(const QString &event);
};

} // namespace qelbridge
