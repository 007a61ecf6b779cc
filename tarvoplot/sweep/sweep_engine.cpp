// The point cycle: tune, wait, key, dwell, read, unkey, and every way out of a keyed carrier.
#include "tarvoplot/sweep/sweep_engine.h"

#include "platform/dde/dde_conversation.h"
#include "platform/serial/port_map.h"
#include "platform/serial/serial_comm.h"
#include "tarvoplot/rig/control_paths.h"
#include "tarvoplot/rig/qel_broker_link.h"
#include "tarvoplot/sweep/rig_path.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>

namespace tarvo {

namespace {

const QString MeterPortLost =
    QStringLiteral("The Tarvo Com port was lost during the sweep (%1): the sweep stopped.");
const QString MayStillTransmit = QStringLiteral("The radio may still be transmitting: %1.");
const QString NoCarrier =
    QStringLiteral("The radio did not transmit: the meter read no forward power at %1 keyed "
                   "points. Check the Control Pgm, the rig port and its speed.");
// Reads with the meter answering but no forward power before the sweep gives up on a radio
// that does not transmit.
constexpr int UnpoweredReadsBeforeGivingUp = 3;

int remainingMs(int waitMs, qint64 spentMs) {
    return static_cast<int>(std::max<qint64>(0, waitMs - std::max<qint64>(0, spentMs)));
}

QString withoutFinalStop(QString text) {
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

} // namespace

SweepEngine::SweepEngine(QString configDir, std::shared_ptr<SweepClock> clock, QObject *parent)
    : QObject(parent), m_configDir(std::move(configDir)), m_clock(std::move(clock)) {
    setObjectName(QStringLiteral("SweepEngine"));
    if (!m_clock)
        m_clock = std::make_shared<WallClock>();
    MSComm1 = new SerialComm(PortMap(m_configDir), this);
    MSComm1->setObjectName(QStringLiteral("MSComm1"));
    MSComm2 = new SerialComm(PortMap(m_configDir), this);
    MSComm2->setObjectName(QStringLiteral("MSComm2"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &SweepEngine::ReadMeter);
    connect(MSComm1, &SerialComm::lost, this, &SweepEngine::meterLost);
}

SweepEngine::~SweepEngine() {
    shutdown();
}

void SweepEngine::requestStop() {
    m_stop.request();
}

void SweepEngine::setSettings(const StationSettings &settings) {
    std::lock_guard lock(m_settingsMutex);
    m_settings = settings;
}

StationSettings SweepEngine::settings() const {
    std::lock_guard lock(m_settingsMutex);
    return m_settings;
}

void SweepEngine::tell(const QString &text) {
    if (m_result)
        m_result->messages << text;
    emit message(text);
}

void SweepEngine::setCarrier(bool mayBeOn) {
    if (mayBeOn == m_carrierShownOn)
        return;
    m_carrierShownOn = mayBeOn;
    emit carrierChanged(mayBeOn);
}

void SweepEngine::shutdown() {
    Timer1->stop();
    MSComm1->close();
    MSComm2->close();
    Text8Link.reset();
    BrokerLink.reset();
}

SweepResult SweepEngine::runSweep(const SweepDataSet &plan) {
    if (m_running)
        return {};
    std::unique_ptr<RigPath> path = MakeRigPath(settings().controlProgram, *this);
    if (!path) {
        // A Control Pgm that names no path: Run has only cleared the data and the charts.
        SweepResult result;
        result.points = plan.PointCount;
        emit sweepFinished(result);
        return result;
    }
    return runSweepWith(*path, plan);
}

SweepResult SweepEngine::runSweepWith(RigPath &path, const SweepDataSet &plan) {
    SweepResult result;
    if (m_running)
        return result;
    result.points = plan.PointCount;
    m_running = true;
    m_result = &result;
    // A stop from another thread wakes the wait that serves this thread's events.
    QAbstractEventDispatcher *dispatcher = QThread::currentThread()->eventDispatcher();
    m_stop.setWaker([dispatcher] {
        if (dispatcher)
            dispatcher->wakeUp();
    });
    m_keyMayBeOn = false;
    m_unkeyFailed = false;
    Timer1->stop();
    emit sweepStarted(plan.PointCount);

    if (!MSComm1->isOpen()) {
        // Keying a radio with no meter to read measures nothing.
        tell(MeterPortMissingMessage());
        result.failed = true;
    } else if (path.Prepare()) {
        result.ran = true;
        runPoints(path, plan, result);
        endSweep(path, result);
    } else {
        result.failed = true;
    }

    Timer1->start();
    m_result = nullptr;
    m_stop.setWaker({});
    m_running = false;
    emit sweepFinished(result);
    return result;
}

void SweepEngine::fail(RigPath &path, SweepResult &result, const QString &text) {
    // The carrier goes off before anyone is told. That unkey follows a failure, so it stands
    // unconfirmed until the radio says otherwise.
    if (m_keyMayBeOn) {
        path.Unkey();
        m_keyMayBeOn = false;
        m_unkeyFailed = true;
    }
    if (path.mayHaveKeyed())
        m_unkeyFailed = true;
    result.failed = true;
    if (!text.isEmpty())
        tell(text);
}

QString SweepEngine::meterLostMessage() const {
    return MeterPortLost.arg(MSComm1->errorString().isEmpty() ? MSComm1->devicePath()
                                                              : MSComm1->errorString());
}

void SweepEngine::sampleWait(int seconds) {
    const qint64 end = m_clock->wholeSeconds() + seconds;
    while (m_clock->wholeSeconds() < end && !m_stop.isSet())
        m_clock->serveEventsUntilNextSecond(m_stop);
}

void SweepEngine::runPoints(RigPath &path, const SweepDataSet &plan, SweepResult &result) {
    const PathTimings t = path.timings();
    if (!path.StartUnkeyed()) {
        m_unkeyFailed = true; // it may have been transmitting before we came
        fail(path, result, path.failureMessage());
        return;
    }
    int unpoweredReads = 0;
    const int n = plan.PointCount;
    for (int i = 1; i <= n; ++i) {
        if (m_stop.isSet()) {
            result.stopped = true;
            return;
        }
        const StationSettings live = settings();
        const double f = plan.TunedFrequency(i, live.bandEdgeCorrection);
        if (!path.SetFreqMode(f) && path.failureEndsSweep()) {
            fail(path, result, path.failureMessage());
            return;
        }
        emit pointTuned(i, f);

        sampleWait(settings().sampleIndex + t.sampleWaitExtra);
        if (m_stop.isSet()) {
            result.stopped = true; // tuned, never keyed
            return;
        }

        // The meter may have gone while the radio settled (its idle poll or a hang-up noticed
        // it): with nothing to read, the radio is not keyed again.
        if (!MSComm1->isOpen()) {
            fail(path, result, meterLostMessage());
            return;
        }
        setCarrier(true);
        if (t.pauseBeforeKeyMs > 0 && !m_clock->sleep(t.pauseBeforeKeyMs, m_stop)) {
            result.stopped = true;
            return;
        }
        m_keyMayBeOn = true; // from here the command may reach the radio, failed or not
        const qint64 keyStarted = m_clock->monotonicMs();
        const bool keyed = path.Transmit();
        if (!keyed && path.failureEndsSweep()) {
            fail(path, result, path.failureMessage());
            return;
        }
        // The carrier has been on while the path confirmed it: that time is part of the dwell.
        const int dwellLeft = remainingMs(t.dwellMs, m_clock->monotonicMs() - keyStarted);
        if (!m_clock->sleep(dwellLeft, m_stop)) {
            result.stopped = true;
            return;
        }
        const MeterRead read = readMeter(&m_stop);
        if (read == MeterRead::Interrupted) {
            result.stopped = true;
            return;
        }
        const MeterValues reading = Meter;
        const qint64 unkeyStarted = m_clock->monotonicMs();
        if (keyed) {
            if (path.Receive()) {
                m_keyMayBeOn = false;
            } else {
                m_unkeyFailed = true;
                if (path.failureEndsSweep()) {
                    fail(path, result, path.failureMessage());
                    return;
                }
            }
        }
        // A failed key or unkey on a path that goes on: the safe unkey, never a second toggle.
        if (m_keyMayBeOn) {
            path.Unkey();
            m_keyMayBeOn = false;
        }
        if (read == MeterRead::PortLost || read == MeterRead::PortClosed) {
            fail(path, result, meterLostMessage());
            return;
        }
        // An unkey that takes its time (Hamlib's backends pause after "RX;") spends part of the
        // pause after it; the next point keeps its place in the whole-second sample wait.
        if (t.pauseAfterUnkeyMs > 0)
            m_clock->sleep(remainingMs(t.pauseAfterUnkeyMs, m_clock->monotonicMs() - unkeyStarted),
                           m_neverStops);
        if (!m_unkeyFailed)
            setCarrier(false);

        // No carrier, no reading: a reply without forward power is the meter at rest.
        const bool accepted = read == MeterRead::Accepted;
        const bool powered = accepted && reading.MeterPower > 0;
        const PointOutcome outcome = powered ? PointOutcome::Measured : PointOutcome::NoReading;
        result.attempted = i;
        if (powered)
            ++result.measured;
        emit pointDone(i, outcome, reading);

        unpoweredReads = accepted && !powered ? unpoweredReads + 1 : unpoweredReads;
        if (result.measured == 0 && unpoweredReads >= UnpoweredReadsBeforeGivingUp) {
            fail(path, result, NoCarrier.arg(unpoweredReads));
            return;
        }
    }
    // A short sweep whose every answered read had no forward power: the same verdict.
    if (result.measured == 0 && unpoweredReads > 0)
        fail(path, result, NoCarrier.arg(unpoweredReads));
}

void SweepEngine::endSweep(RigPath &path, SweepResult &result) {
    // Whatever way the points ended, the carrier goes off first.
    if (m_keyMayBeOn) {
        path.Unkey();
        m_keyMayBeOn = false;
    }
    // Then the radio's own word on it, where the path can ask.
    TransmitReading state = path.ReadTransmitState();
    QString reason;
    if (state.state == TransmitReading::Transmit) {
        path.Unkey();
        state = path.ReadTransmitState();
        if (state.state != TransmitReading::Receive)
            reason = QStringLiteral("it still reports transmit after the unkey");
    } else if (state.state == TransmitReading::Unknown && m_unkeyFailed) {
        // A key that may be on and an unkey that did not surely go out: once more, and say so.
        path.Unkey();
        if (result.failed && !result.messages.isEmpty())
            reason = withoutFinalStop(result.messages.constLast());
        else if (!path.failureMessage().isEmpty())
            reason = withoutFinalStop(path.failureMessage());
        else
            reason = QStringLiteral("the unkey was not confirmed (%1)").arg(state.reason);
    }
    if (!reason.isEmpty()) {
        result.carrierUnconfirmed = true;
        tell(MayStillTransmit.arg(reason));
        setCarrier(true);
    } else {
        setCarrier(false);
    }
    path.Finish();
}

} // namespace tarvo
