#pragma once

#include "tarvoplot/meter/meter_values.h"
#include "tarvoplot/sweep/point_outcome.h"
#include "tarvoplot/sweep/station_settings.h"
#include "tarvoplot/sweep/sweep_clock.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <mutex>

class QTimer;

namespace tarvo {

class DdeConversation;
class QelBrokerLink;
class RigPath;
class SerialComm;

// "Tarvo Com port not available. Check Com Port setting."
QString MeterPortMissingMessage();

// How a sweep ended.
struct SweepResult {
    int points = 0;                  // the points of the range
    int attempted = 0;               // points whose meter read ran
    int measured = 0;                // of those, points with a reading under a carrier
    bool ran = false;                // a control path was named and prepared
    bool stopped = false;            // Stop, the window closing or a signal
    bool failed = false;             // the path, a port or the radio ended it early
    bool carrierUnconfirmed = false; // "The radio may still be transmitting"
    QStringList messages;            // what the user was told, in order
};

// The measurement engine: the wattmeter port and its poll, the control path and its links, and
// the point cycle. It has no window. It lives on a thread of its own (see EngineThread), where
// its waits hold the radio and the meter but nobody's window; a stop request from any thread
// cuts every wait short, and the carrier goes off before anything else happens.
class SweepEngine : public QObject {
    Q_OBJECT
public:
    SweepEngine(QString configDir, std::shared_ptr<SweepClock> clock, QObject *parent = nullptr);
    ~SweepEngine() override;

    // --- Any thread ---
    // Ends the running sweep: the point in progress ends unkeyed and nothing more is keyed. A
    // stop that comes after a sweep was asked for but before it began stops it too.
    void requestStop();
    // Withdraws earlier stop requests; whoever asks for a sweep calls it first, on its own thread,
    // so a Stop pressed after Run always counts.
    void clearStopRequest() { m_stop.clear(); }
    // The station's settings; the sweep reads XMIT Mode, Sample Time and Band Edge Correction at
    // every point, the rest when it starts.
    void setSettings(const StationSettings &settings);
    StationSettings settings() const;
    bool sweepRunning() const { return m_running.load(); }

    // --- The engine's own thread ---
    // Opens the meter port with the settings' number and speed unless it is open. Emits
    // meterPortOpened.
    bool openMeterPort();
    // Closes the meter port (a new one is about to be picked).
    void closeMeterPort();
    // The speed switch: the settings' line speed, at once, on the open port too.
    void applyMeterSpeed();
    // One complete reading of the wattmeter; emits meterRead.
    void ReadMeter();
    // One sweep over the range of `plan` through the path the settings name.
    SweepResult runSweep(const SweepDataSet &plan);
    // The same over a given path (tests drive the point cycle with their own).
    SweepResult runSweepWith(RigPath &path, const SweepDataSet &plan);
    // The program is ending: carrier off where it may be on, ports and links closed.
    void shutdown();

    // --- For the control paths, on the engine's thread ---
    QString configDir() const { return m_configDir; }
    SweepClock &clock() const { return *m_clock; }
    // Tells the user something; the window shows it in a box, batch on standard error.
    void tell(const QString &text);
    // Text8: the value the DDE server reports on the hot link.
    void showRigText(const QString &text) { emit rigText(text); }

    // State kept between sweeps, as the paths have always kept it.
    MeterValues Meter;
    int16_t RigMode = 0; // mode code of the last broker or radio sweep
    QString RigFreq;     // frequency text of the last DDE point (kHz or Hz by path)
    QString RigModeText; // mode text of the last DDE point
    std::unique_ptr<DdeConversation> Text8Link;
    std::unique_ptr<QelBrokerLink> BrokerLink;
    SerialComm *MSComm1 = nullptr; // the wattmeter
    SerialComm *MSComm2 = nullptr; // the radio of the Kenwood and K2 paths
    QTimer *Timer1 = nullptr;      // the meter poll

signals:
    void meterPortOpened(bool opened);
    void meterLost();
    // After every reading on an open port: the bytes, whether they were taken, the meter values
    // they left, and how long the reading held the meter (the 200 ms wait included).
    void meterRead(const QByteArray &reply, bool accepted, const tarvo::MeterValues &values,
                   qint64 heldMs);
    void sweepStarted(int points);
    void pointTuned(int index, double tunedMHz);
    // True from just before a key until the carrier is off (or cannot be confirmed off).
    void carrierChanged(bool mayBeOn);
    void pointDone(int index, tarvo::PointOutcome outcome, const tarvo::MeterValues &values);
    void rigText(const QString &text);
    void message(const QString &text);
    void sweepFinished(const tarvo::SweepResult &result);

private:
    enum class MeterRead { Accepted, Refused, PortClosed, PortLost, Interrupted };
    MeterRead readMeter(const StopFlag *interrupt);
    void runPoints(RigPath &path, const SweepDataSet &plan, SweepResult &result);
    void endSweep(RigPath &path, SweepResult &result);
    void fail(RigPath &path, SweepResult &result, const QString &text);
    void sampleWait(int seconds);
    QString meterLostMessage() const;
    void setCarrier(bool mayBeOn);

    QString m_configDir;
    std::shared_ptr<SweepClock> m_clock;
    mutable std::mutex m_settingsMutex;
    StationSettings m_settings;
    StopFlag m_stop;
    StopFlag m_neverStops; // for the idle poll, which nothing interrupts
    std::atomic<bool> m_running{false};
    bool m_keyMayBeOn = false;  // a key went out and no unkey surely followed
    bool m_unkeyFailed = false; // an unkey of this sweep was refused or could not be sent
    bool m_carrierShownOn = false;
    SweepResult *m_result = nullptr; // the running sweep's, for tell()
};

} // namespace tarvo
