// The point cycle's waits on every control path, and every way out of a keyed carrier: a failed
// step, a failed key or unkey, the failure message, and what Text7 shows on screen meanwhile.
#include "support/pty_meter.h"
#include "support/virtual_clock.h"
#include "support/window_fixture.h"
#include "tarvoplot/rig/control_paths.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/rig_path.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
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
    void Finish() override { m_log << "finish"; }
    bool failureEndsSweep() const override { return endsSweep; }
    QString failureMessage() const override { return QStringLiteral("gone"); }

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

// The colour most of the box shows in what the window system holds for the window: not a
// fresh rendering of the widget, but what was last painted to the screen.
QColor drawnColour(QWidget *w) {
    const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
    const QImage shot =
        w->screen()
            ->grabWindow(w->window()->winId(), at.x(), at.y(), w->width(), w->height())
            .toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(most))
            most = it.key();
    return QColor::fromRgb(most);
}

} // namespace

class TestSweepExits : public QObject {
    Q_OBJECT
private:
    QTemporaryDir *dir = nullptr;
    PtyMeter *meter = nullptr;
    std::shared_ptr<VirtualClock> clock;
    frmMain *window = nullptr;
    QStringList log;
    tarvo::MessageHandler previous;

private slots:
    void init() {
        dir = new QTemporaryDir;
        meter = new PtyMeter;
        QVERIFY(meter->start(dir->path(), 1));
        meter->setFallbackReply(MeterReply(10.0, 60.0, 20.0, 40.0, 1.30));
        log.clear();
        previous = SetMessageHandler(
            [this](QWidget *, const QString &, const QString &text) { log << "message " + text; });
        clock = std::make_shared<VirtualClock>();
        clock->log = &log;
        window = new frmMain(ShellEnvironment{dir->path(), clock});
        window->StartUp();
        window->Combo5->setCurrentIndex(1); // "2 sec"
        log.clear();
    }
    void cleanup() {
        delete window;
        SetMessageHandler(previous);
        delete meter;
        delete dir;
    }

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
    }
    void waitsOfEachPath() {
        QFETCH(QString, program);
        QFETCH(QStringList, point);
        const std::unique_ptr<RigPath> real = MakeRigPath(program, *window);
        QVERIFY(real);
        ScriptedPath path(log, real->timings());
        window->Sweep.SetRange(14.0, 14.0, 0.05);
        // Run stops the poll before the first point; a poll in the sample wait would log its
        // meter read among the cycle's waits.
        window->Timer1->stop();
        window->RunSweep(path);
        QCOMPARE(log, QStringList{"tune"} + point + QStringList{"finish"});
    }

    void everyPathIsInTheTable() {
        QCOMPARE(ControlPathNames(), (QStringList{"QEL", "DXLabs", "HRD", "Kenwood", "K2"}));
        QVERIFY(!MakeRigPath(QStringLiteral("Ctrl"), *window));
        QVERIFY(!MakeRigPath(QStringLiteral("k2"), *window)); // exact case
    }

    void failureAtEachStep_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("endsSweep");
        QTest::addColumn<QStringList>("expected");
        const QStringList wait = {"events", "events", "events"};
        const QStringList pointTwo =
            QStringList{"tune"} + wait + QStringList{"key", "unkey", "finish"};
        // Paths where a failed step ends the sweep: the carrier off before the message.
        QTest::newRow("ends: tuning")
            << int(Step::Tune) << true << QStringList{"tune", "message gone"};
        QTest::newRow("ends: key")
            << int(Step::Key) << true
            << QStringList{"tune"} + wait + QStringList{"key", "safe unkey", "message gone"};
        QTest::newRow("ends: unkey")
            << int(Step::Unkey) << true
            << QStringList{"tune"} + wait +
                   QStringList{"key", "unkey", "safe unkey", "message gone"};
        // Paths that go on: a failed key is followed by the safe unkey instead of the
        // cycle's own (a toggle would key the radio), a failed unkey by one safe unkey.
        QTest::newRow("goes on: tuning")
            << int(Step::Tune) << false
            << QStringList{"tune"} + wait + QStringList{"key", "unkey"} + pointTwo;
        QTest::newRow("goes on: key")
            << int(Step::Key) << false
            << QStringList{"tune"} + wait + QStringList{"key", "safe unkey"} + pointTwo;
        QTest::newRow("goes on: unkey")
            << int(Step::Unkey) << false
            << QStringList{"tune"} + wait + QStringList{"key", "unkey", "safe unkey"} + pointTwo;
    }
    void failureAtEachStep() {
        QFETCH(int, failAt);
        QFETCH(bool, endsSweep);
        QFETCH(QStringList, expected);
        ScriptedPath path(log, PathTimings{2, 0, 0, 0});
        path.failAt = Step(failAt);
        path.endsSweep = endsSweep;
        window->Sweep.SetRange(14.0, 14.05, 0.05);
        window->RunSweep(path);
        // The waits are another test's business: the meter read's and the zero dwell.
        log.removeAll(QStringLiteral("sleep 200"));
        log.removeAll(QStringLiteral("sleep 0"));
        QCOMPARE(log, expected);
        QVERIFY(window->Text7->styleSheet().contains("255,255,255"));
        QVERIFY(!window->sweepRunning());
    }

    // The box is red on screen while the carrier is on, although nothing handles events
    // between key and unkey; white again after.
    void text7IsDrawnRedWhileKeyed() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ScriptedPath path(log);
        QList<QColor> drawnWhileKeyed;
        path.whileKeyed = [&] { drawnWhileKeyed << drawnColour(window->Text7); };
        window->Sweep.SetRange(14.0, 14.05, 0.05);
        window->RunSweep(path);
        QCOMPARE(drawnWhileKeyed.size(), 2);
        for (const QColor &c : drawnWhileKeyed)
            QCOMPARE(c, QColor(255, 128, 128));
        QCOMPARE(drawnColour(window->Text7), QColor(255, 255, 255));
    }
};

QTEST_MAIN(TestSweepExits)
#include "test_sweep_exits.moc"
