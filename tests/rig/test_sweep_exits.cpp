// The point cycle's waits on every control path, and every way out of a keyed carrier: a failed
// step, a failed key or unkey, Stop at each stage, what the radio reports afterwards, and the
// words the user gets.
#include "support/engine_fixture.h"
#include "support/pty_meter.h"
#include "tarvoplot/rig/control_paths.h"
#include "tarvoplot/sweep/rig_path.h"

#include <QRegularExpression>
#include <QtTest>

using namespace tarvo;

namespace {

enum class Step { None, Tune, Key, Unkey };

// Steps into a log, with one step of the first point failing as the test asks. The waits come
// from `timings`, so the engine can be run with any real path's numbers.
class ScriptedPath : public RigPath {
public:
    ScriptedPath(QStringList &log, PathTimings timings = {}) : m_log(log), m_timings(timings) {}
    Step failAt = Step::None;
    bool endsSweep = false;
    std::function<void()> whileKeyed;
    // What the radio reports after the sweep; nothing by default.
    QList<TransmitReading::State> reports;

    PathTimings timings() const override { return m_timings; }
    bool Prepare() override { return true; }
    bool SetFreqMode(double) override { return step("tune", Step::Tune); }
    bool Transmit() override {
        const bool ok = step("key", Step::Key);
        if (whileKeyed)
            whileKeyed();
        return ok;
    }
    bool Receive() override { return step("unkey", Step::Unkey); }
    void Unkey() override { m_log << "safe unkey"; }
    TransmitReading ReadTransmitState() override {
        if (reports.isEmpty())
            return {TransmitReading::Unknown, QStringLiteral("no status query")};
        m_log << "read back";
        return {reports.takeFirst(), QStringLiteral("the test")};
    }
    void Finish() override { m_log << "finish"; }
    bool failureEndsSweep() const override { return endsSweep; }
    QString failureMessage() const override { return QStringLiteral("gone."); }

private:
    bool step(const char *name, Step which) {
        m_log << QLatin1String(name);
        if (failAt != which)
            return true;
        failAt = Step::None; // only the first time
        return false;
    }
    QStringList &m_log;
    PathTimings m_timings;
};

const QString MayStillTransmit = QStringLiteral("The radio may still be transmitting: gone.");

} // namespace

class TestSweepExits : public QObject {
    Q_OBJECT
private:
    EngineFixture *f = nullptr;
    QStringList log;

    void logMessages() {
        QObject::connect(f->engine.get(), &SweepEngine::message,
                         [this](const QString &text) { log << "message " + text; });
    }

private slots:
    void init() {
        f = new EngineFixture;
        StationSettings s;
        s.sampleIndex = 1; // "2 sec"
        QVERIFY(f->start(s, MeterReply(10.0, 60.0, 20.0, 40.0, 1.30)));
        log.clear();
        f->clock->log = &log;
        logMessages();
    }
    void cleanup() { delete f; }

    // Each path's waits, as the station has always had them: a changed number fails here.
    void waitsOfEachPath_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("point");
        // Sample Time "2 sec" from half a second in: K = 2 on the broker, 3 elsewhere. The
        // meter read's own 200 ms follows the dwell.
        QTest::newRow("QEL") << "QEL"
                             << QStringList{"events",    "events",    "sleep 10", "key",
                                            "sleep 200", "sleep 200", "unkey",    "sleep 50"};
        QTest::newRow("DXLabs") << "DXLabs"
                                << QStringList{"events", "events",    "events",    "sleep 10",
                                               "key",    "sleep 400", "sleep 200", "unkey"};
        QTest::newRow("HRD") << "HRD" << QStringList{"events", "events",    "events",    "sleep 10",
                                                     "key",    "sleep 500", "sleep 200", "unkey"};
        const QStringList radio = {"events",    "events",    "events", "key",
                                   "sleep 500", "sleep 200", "unkey",  "sleep 200"};
        QTest::newRow("Kenwood") << "Kenwood" << radio;
        QTest::newRow("K2") << "K2" << radio;
        QTest::newRow("Hamlib, the radio port's waits") << "Hamlib" << radio;
    }
    void waitsOfEachPath() {
        QFETCH(QString, program);
        QFETCH(QStringList, point);
        const std::unique_ptr<RigPath> real = MakeRigPath(program, *f->engine);
        QVERIFY(real);
        ScriptedPath path(log, real->timings());
        f->run(path, 14.0, 14.0, 0.05);
        QCOMPARE(log, QStringList{"tune"} + point + QStringList{"finish"});
    }

    void everyPathIsInTheTable() {
        QCOMPARE(ControlPathNames(),
                 (QStringList{"QEL", "DXLabs", "HRD", "Kenwood", "K2", "Hamlib"}));
        QVERIFY(!MakeRigPath(QStringLiteral("Ctrl"), *f->engine));
        QVERIFY(!MakeRigPath(QStringLiteral("k2"), *f->engine)); // exact case
    }

    void failureAtEachStep_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("endsSweep");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("carrierUnconfirmed");
        const QStringList wait = {"events", "events", "events"};
        const QStringList pointTwo = QStringList{"tune"} + wait + QStringList{"key", "unkey"};
        const QStringList warned = {"safe unkey", "message " + MayStillTransmit, "finish"};
        // Paths where a failed step ends the sweep: the carrier off before the message, and
        // a carrier that may have been on cannot be confirmed off by this path.
        QTest::newRow("ends: tuning")
            << int(Step::Tune) << true << QStringList{"tune", "message gone.", "finish"} << false;
        QTest::newRow("ends: key") << int(Step::Key) << true
                                   << QStringList{"tune"} + wait +
                                          QStringList{"key", "safe unkey", "message gone."} + warned
                                   << true;
        QTest::newRow("ends: unkey")
            << int(Step::Unkey) << true
            << QStringList{"tune"} + wait +
                   QStringList{"key", "unkey", "safe unkey", "message gone."} + warned
            << true;
        // Paths that go on: a failed key is followed by the safe unkey instead of the
        // cycle's own (a toggle would key the radio), a failed unkey by one safe unkey and a
        // warning at the end, since nothing confirms the carrier went off.
        QTest::newRow("goes on: tuning")
            << int(Step::Tune) << false
            << QStringList{"tune"} + wait + QStringList{"key", "unkey"} + pointTwo +
                   QStringList{"finish"}
            << false;
        QTest::newRow("goes on: key")
            << int(Step::Key) << false
            << QStringList{"tune"} + wait + QStringList{"key", "safe unkey"} + pointTwo +
                   QStringList{"finish"}
            << false;
        QTest::newRow("goes on: unkey")
            << int(Step::Unkey) << false
            << QStringList{"tune"} + wait + QStringList{"key", "unkey", "safe unkey"} + pointTwo +
                   warned
            << true;
    }
    void failureAtEachStep() {
        QFETCH(int, failAt);
        QFETCH(bool, endsSweep);
        QFETCH(QStringList, expected);
        QFETCH(bool, carrierUnconfirmed);
        ScriptedPath path(log, PathTimings{2, 0, 0, 0});
        path.failAt = Step(failAt);
        path.endsSweep = endsSweep;
        const SweepResult r = f->run(path, 14.0, 14.05, 0.05);
        // The waits are another test's business: the meter read's and the zero dwell.
        log.removeAll(QStringLiteral("sleep 200"));
        log.removeAll(QStringLiteral("sleep 0"));
        QCOMPARE(log, expected);
        QCOMPARE(r.carrierUnconfirmed, carrierUnconfirmed);
        // The frequency box stays red where the carrier is not confirmed off.
        QCOMPARE(f->carrier.value(f->carrier.size() - 1, false), carrierUnconfirmed);
        QVERIFY(!f->engine->sweepRunning());
    }

    // After the points the radio is asked; a radio still transmitting is unkeyed once more
    // and, if it still says so, the user hears of it.
    void readBackAfterTheSweep_data() {
        QTest::addColumn<QList<TransmitReading::State>>("reports");
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<bool>("warned");
        using S = TransmitReading::State;
        QTest::newRow("receive") << QList<S>{S::Receive} << QStringList{"read back", "finish"}
                                 << false;
        QTest::newRow("still transmitting, then off")
            << QList<S>{S::Transmit, S::Receive}
            << QStringList{"read back", "safe unkey", "read back", "finish"} << false;
        QTest::newRow("transmitting whatever we do")
            << QList<S>{S::Transmit, S::Transmit}
            << QStringList{"read back", "safe unkey", "read back",
                           "message The radio may still be transmitting: it still reports "
                           "transmit after the unkey.",
                           "finish"}
            << true;
    }
    void readBackAfterTheSweep() {
        QFETCH(QList<TransmitReading::State>, reports);
        QFETCH(QStringList, tail);
        QFETCH(bool, warned);
        ScriptedPath path(log, PathTimings{2, 0, 0, 0});
        path.reports = reports;
        const SweepResult r = f->run(path, 14.0, 14.0, 0.05);
        QCOMPARE(log.mid(log.indexOf("unkey") + 1).filter(QRegularExpression("^(?!sleep)")), tail);
        QCOMPARE(r.carrierUnconfirmed, warned);
        QCOMPARE(f->carrier.value(f->carrier.size() - 1, false), warned);
    }

    // Stop at each stage of a point: nothing more is keyed, the point in progress ends unkeyed,
    // and a point that was not read is not reached.
    void stopAtEachStage_data() {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("attempted");
        QTest::newRow("sample wait") << "events" << QStringList{"tune", "events", "finish"} << 0;
        QTest::newRow("dwell") << "key" << QStringList{"tune", "events",    "events",     "events",
                                                       "key",  "sleep 500", "safe unkey", "finish"}
                               << 0;
    }
    void stopAtEachStage() {
        QFETCH(QString, at);
        QFETCH(QStringList, expected);
        QFETCH(int, attempted);
        ScriptedPath path(log, PathTimings{2, 0, 500, 0});
        if (at == u"events")
            f->clock->onEvents = [this] { f->engine->requestStop(); };
        else
            path.whileKeyed = [this] { f->engine->requestStop(); };
        const SweepResult r = f->run(path, 14.0, 14.1, 0.05);
        QCOMPARE(log, expected);
        QVERIFY(r.stopped);
        QVERIFY(!r.failed && !r.carrierUnconfirmed);
        QCOMPARE(r.attempted, attempted);
        QCOMPARE(f->data.Outcome(1), PointOutcome::NotReached);
        QCOMPARE(f->carrier.value(f->carrier.size() - 1, false), false);
    }
};

QTEST_MAIN(TestSweepExits)
#include "test_sweep_exits.moc"
