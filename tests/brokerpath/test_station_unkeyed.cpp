// Whatever step of the point cycle fails, the station is left unkeyed: the simulator's key line,
// read back through its meter (power only while keyed), after a Commander or HRD command
// fails at each step and after the broker hangs (a stopped process) at each step. Also the
// re-reads of the broker's rig object in a sweep.
#include "support/batch_run.h"
#include "support/private_bus.h"
#include "support/virtual_clock.h"
#include "support/window_fixture.h"
#include "tarvoplot/shell/frm_main.h"

#include "support/on_engine.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <QSignalSpy>
#include <QtTest>
#include <csignal>

using namespace tarvo;

namespace {

const QString BrokerMissing = QStringLiteral("QEL broker not running.");

// A clock that lets the test act at a given blocking wait of the cycle.
class HookedClock : public VirtualClock {
public:
    std::function<void(int ms)> onSleep;
    bool sleep(int ms, const tarvo::StopFlag &stop) override {
        if (onSleep)
            onSleep(ms);
        return VirtualClock::sleep(ms, stop);
    }
};

} // namespace

class TestStationUnkeyed : public QObject {
    Q_OBJECT
private:
    PrivateBus bus;
    QTemporaryDir *dir = nullptr;
    QProcess *sim = nullptr;
    MessageRecorder *messages = nullptr;
    std::shared_ptr<HookedClock> clock;
    std::unique_ptr<frmMain> window;

    // The simulator on this bus, and a window on its ports with the given Control Pgm.
    bool startStation(const QByteArray &program, const QStringList &simOptions,
                      const QByteArray &ready) {
        dir = new QTemporaryDir;
        sim = new QProcess;
        if (!WriteBatchConfig(dir->path(), program))
            return false;
        const QByteArray out = StartSimulator(*sim, dir->path(), simOptions, ready);
        if (!out.contains(ready)) {
            qWarning("%s", out.constData());
            return false;
        }
        clock = std::make_shared<HookedClock>();
        window = std::make_unique<frmMain>(ShellEnvironment{dir->path(), clock});
        QSignalSpy started(window.get(), &frmMain::startedUp);
        window->StartUp();
        if (!started.wait())
            return false;
        window->Sweep.SetRange(14.1, 14.15, 0.05);
        return true;
    }
    // What the station's meter says now: a carrier flows only while the radio is keyed.
    double carrierWatts() {
        QSignalSpy read(window.get(), &frmMain::meterReplyRead);
        window->ReadMeter();
        if (!read.wait(5000))
            return -2;
        return window->Meter.LastReply.isEmpty() ? -1 : window->Meter.MeterPower;
    }
    // Clicks Run and waits for the sweep to end.
    bool runSweep() {
        QSignalSpy ended(window.get(), &frmMain::sweepEnded);
        window->cmdRun_Click();
        return ended.wait(60000);
    }
    // Each message begins as one of `prefixes` does, in order.
    static bool startsAsExpected(const QStringList &texts, const QStringList &prefixes) {
        if (texts.size() != prefixes.size())
            return false;
        for (int i = 0; i < texts.size(); ++i)
            if (!texts[i].startsWith(prefixes[i]))
                return false;
        return true;
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
    }
    void init() { messages = new MessageRecorder; }
    void cleanup() {
        window.reset();
        if (const qint64 pid = bus.brokerPid())
            ::kill(static_cast<pid_t>(pid), SIGCONT);
        if (sim)
            StopSimulator(*sim);
        delete sim;
        sim = nullptr;
        delete messages;
        delete dir;
        dir = nullptr;
    }

    void ddeCommandFailsAtEachStep_data() {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("shown");
        // A refused unkey cannot be confirmed undone on these paths: the user is told so, with
        // the command that was refused.
        const QStringList none;
        const QString mayStill = QStringLiteral("The radio may still be transmitting: ");
        const QString refusedKey = QStringLiteral("HRD refused the command \"butn tx=on\"");
        const QString refusedUnkey = QStringLiteral("HRD refused the command \"butn tx=off\"");
        QTest::newRow("Commander tuning") << QByteArray("DXLabs") << "000xcvrfreqmode" << none;
        QTest::newRow("Commander key") << QByteArray("DXLabs") << "000transmit" << none;
        QTest::newRow("Commander unkey")
            << QByteArray("DXLabs") << "000receive"
            << QStringList{mayStill + "Commander refused the command \"000receive\""};
        QTest::newRow("HRD tuning") << QByteArray("HRD") << "freq" << none;
        QTest::newRow("HRD key") << QByteArray("HRD") << "butn tx=on"
                                 << QStringList{refusedKey, mayStill + refusedKey};
        QTest::newRow("HRD unkey") << QByteArray("HRD") << "butn tx=off"
                                   << QStringList{refusedUnkey, mayStill + refusedUnkey};
    }
    void ddeCommandFailsAtEachStep() {
        QFETCH(QByteArray, program);
        QFETCH(QString, failing);
        QFETCH(QStringList, shown);
        QVERIFY(startStation(program, {"--no-broker", "--dde-fail-once", failing}, "hrd:"));
        // One point, so no later point's unkey can hide a missing one.
        window->Sweep.SetRange(14.1, 14.1, 0.05);
        QVERIFY(runSweep());
        QVERIFY2(startsAsExpected(messages->texts, shown), qPrintable(messages->texts.join(u'|')));
        QCOMPARE(carrierWatts(), 0.0);
    }

    // A broker that stops answering at each step of the cycle: the sweep ends with the message
    // within the stalled call's bound and the bounded unkey, the poll timer runs again, and the
    // unkey sent takes effect once the broker runs again.
    void brokerHangsAtEachStep_data() {
        QTest::addColumn<int>("stopAtSleep"); // 0: before Run
        QTest::addColumn<bool>("mayBeKeyed");
        QTest::newRow("creating the connector") << 0 << false;
        QTest::newRow("tuning the second point") << 50 << false;
        QTest::newRow("keying") << 10 << true;
        QTest::newRow("keyed, unkeying") << 200 << true;
    }
    void brokerHangsAtEachStep() {
        QFETCH(int, stopAtSleep);
        QFETCH(bool, mayBeKeyed);
        QVERIFY(startStation("QEL", {"--no-dde"}, "broker: joined"));
        const qint64 broker = bus.brokerPid();
        QVERIFY(broker > 0);
        QElapsedTimer sinceStop;
        bool stopped = false;
        auto stop = [&] {
            stopped = true;
            ::kill(static_cast<pid_t>(broker), SIGSTOP);
            sinceStop.start();
        };
        if (stopAtSleep == 0)
            stop();
        else
            clock->onSleep = [&](int ms) {
                if (!stopped && ms == stopAtSleep)
                    stop();
            };
        QVERIFY(runSweep());
        const qint64 took = sinceStop.elapsed();
        QVERIFY(stopped);
        QStringList expected{BrokerMissing};
        if (mayBeKeyed) // a key may have gone out, and no unkey is confirmed
            expected << QStringLiteral("The radio may still be transmitting: QEL broker not "
                                       "running.");
        QCOMPARE(messages->texts, expected);
        QVERIFY2(took <= 11000, qPrintable(QString::number(took)));
        QVERIFY(PollRunning(window->engine()));
        ::kill(static_cast<pid_t>(broker), SIGCONT);
        QTRY_COMPARE_WITH_TIMEOUT(carrierWatts(), 0.0, 30000);
    }

    // The rig object is read afresh before every group of calls: once at the start and three
    // times per point.
    void rigObjectReadBeforeEveryGroup() {
        QVERIFY(startStation("QEL", {"--no-dde"}, "broker: joined"));
        QProcess monitor;
        monitor.start(QStringLiteral("dbus-monitor"),
                      {"--address", bus.address(), "type='method_call',member='QelMan'"});
        QVERIFY(monitor.waitForStarted());
        // It says hello (NameAcquired and NameLost as it turns monitor) once it listens.
        QTRY_VERIFY(monitor.waitForReadyRead(100) || monitor.bytesAvailable() > 0);
        window->Sweep.SetRange(14.1, 14.2, 0.05); // 3 points
        QVERIFY(runSweep());
        QVERIFY(messages->texts.isEmpty());
        QTest::qWait(300);
        monitor.terminate();
        monitor.waitForFinished(5000);
        const QByteArray seen = monitor.readAll();
        QCOMPARE(seen.count("member=QelMan"), 1 + 3 * 3);
    }
};

QTEST_MAIN(TestStationUnkeyed)
#include "test_station_unkeyed.moc"
