// Sweeps through Commander ("DXLabs") and HRD on a private session bus: the exact execute
// strings a recording server gets, the point cycle's waits, the hot link in Text8, and servers
// that are missing, refuse, leave or hang.
#include "private_session_bus.h"
#include "recording_server.h"
#include "support/pty_meter.h"
#include "support/virtual_clock.h"
#include "support/window_fixture.h"
#include "tarvoplot/shell/frm_main.h"

#include "support/on_engine.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;

namespace {

// Matched to the letter, closing full stop included: serverLeavesDuringTheSweep() chops that stop
// off HrdMissing before putting it inside a longer message.
const QString CommanderMissing = QStringLiteral("Commander not running.");
const QString HrdMissing = QStringLiteral("HRD not running.");

// The value is what the hot link delivers first, so a test that reads Text8 passes its own; the
// other tests leave it at "0".
std::unique_ptr<RecordingServer> commanderServer(const QString &value = QStringLiteral("0")) {
    return std::make_unique<RecordingServer>(QStringLiteral("CI-V Commander"),
                                             QStringLiteral("DDEServer"),
                                             QStringLiteral("DDECommand"), value);
}

std::unique_ptr<RecordingServer> hrdServer(const QString &value = QStringLiteral("0")) {
    return std::make_unique<RecordingServer>(QStringLiteral("HRD_RADIO_000"),
                                             QStringLiteral("HRD_CAT"), QStringLiteral("HRD_HERTZ"),
                                             value);
}

std::unique_ptr<RecordingServer> serverFor(const QString &program) {
    // Anything but "HRD" gets the Commander server, so a misspelt program name in a data row would
    // start the wrong one.
    return program == u"HRD" ? hrdServer() : commanderServer();
}

// Logs each wait together with the last command the server had by then, so the log shows
// what was sent between the waits.
class CommandClock : public VirtualClock {
public:
    // Filled while a sweep runs, so the tests read it after runSweep() has returned.
    QStringList entries;
    // Not owned. A test that reads the log sets it before Run; while it is null, waits are logged
    // as "after nothing".
    RecordingServer *server = nullptr;

    bool sleep(int ms, const tarvo::StopFlag &stop) override {
        entries << QStringLiteral("sleep %1 after %2").arg(ms).arg(lastCommand());
        return VirtualClock::sleep(ms, stop);
    }
    void serveEventsUntilNextSecond(const tarvo::StopFlag &stop) override {
        // Counted before the base class serves the wait, so an onEvents handler sees a number that
        // includes the current wait: 3 means the first wait of point 2.
        ++waits;
        entries << QStringLiteral("events after %1").arg(lastCommand());
        VirtualClock::serveEventsUntilNextSecond(stop);
    }
    // Sample waits so far: two per point with "1 sec" from half a second in.
    std::atomic<int> waits{0};

private:
    QString lastCommand() const {
        const QStringList commands = server ? server->commands() : QStringList();
        return commands.isEmpty() ? QStringLiteral("nothing") : commands.constLast();
    }
};

// What Commander gets for one point: frequency with mode, key, unkey. The number in the tag is the
// length of the text after it, so "14000" goes out as <xcvrfreq:5>14000 and "7050" as
// <xcvrfreq:4>7050. The caller supplies the mode field with its length already in it.
QStringList commanderPoint(const QString &kHz, const QString &modeField) {
    return {QStringLiteral("000xcvrfreqmode<xcvrfreq:%1>%2").arg(kHz.size()).arg(kHz) + modeField,
            QStringLiteral("000transmit"), QStringLiteral("000receive")};
}

// The command appears twice, once as sent and once inside the reason in brackets. The text ends in
// a full stop, which callers chop before handing it to mayStillTransmit().
QString refusal(const QString &program, const QString &command) {
    return QStringLiteral("%1 refused the command \"%2\" (not served: %2).").arg(program, command);
}

// Adds its own full stop, so the reason must come without one: "HRD not running" gives "The radio
// may still be transmitting: HRD not running."
QString mayStillTransmit(const QString &reason) {
    return QStringLiteral("The radio may still be transmitting: %1.").arg(reason);
}

// HRD takes four commands per point where Commander takes three, since frequency and mode go out
// separately. The frequency is in Hz: 14.05 MHz is "14050000" here and "14050" in
// commanderPoint().
QStringList hrdPoint(const QString &hz, const QString &mode) {
    return {QStringLiteral("freq ") + hz, QStringLiteral("mode ") + mode,
            QStringLiteral("butn tx=on"), QStringLiteral("butn tx=off")};
}

} // namespace

// Each test starts a recording server or leaves it out, picks the path and range, clicks Run, and
// then compares the server's commands, the messages shown and the stored points. The window,
// meter, clock and recorder are rebuilt for every data row, so wait counts, log entries and
// messages start from nothing each time.
class TestDdeSweep : public QObject {
    Q_OBJECT
private:
    QTemporaryDir *dir = nullptr;
    PtyMeter *meter = nullptr;
    MessageRecorder *messages = nullptr;
    // Shared with the window through ShellEnvironment: the sweep waits on the same clock that the
    // tests read and hook.
    std::shared_ptr<CommandClock> clock;
    frmMain *window = nullptr;

    // In MHz, both ends included: 14.0 to 14.05 in steps of 0.05 is two points, and equal ends
    // give one.
    void setRange(double start, double stop, double step) {
        window->Sweep.SetRange(start, stop, step);
    }
    // A mode of -1 leaves XMIT Mode without a selection. Combo5 goes back to its first entry, "1
    // sec", so a test that wants another delay must set it after this call.
    void usePath(const QString &program, int mode) {
        window->Combo6->setEditText(program);
        window->Combo4->setCurrentIndex(mode);
        window->Combo5->setCurrentIndex(0);
    }
    // Reads the carrier display from the background colour of the frequency box, the one place
    // where these tests can see it in the window.
    bool keyedNow() const { return window->Text7->styleSheet().contains("255,128,128"); }
    // Clicks Run and waits for the sweep to end.
    void runSweep() {
        // Set up before the click, so that a sweep that ends within click() is still counted. The
        // count is checked first because wait() would look for a further signal.
        QSignalSpy ended(window, &frmMain::sweepEnded);
        window->cmdRun->click();
        QVERIFY(ended.count() > 0 || ended.wait(30000));
    }
    // XMIT Mode as the engine reads it at the next point, set from the engine's thread.
    void setModeIndex(int index) {
        // Changes a copy of the current settings and hands it back whole, so the rest of the
        // station's settings stay as the window made them.
        StationSettings s = window->engine().settings();
        s.xmitModeIndex = index;
        window->engine().setSettings(s);
    }

private slots:
    void init() {
        dir = new QTemporaryDir;
        meter = new PtyMeter;
        QVERIFY(meter->start(dir->path(), 1));
        // Given for each reading, so a measured point shows 60.0 in ZMagnitude and 1.3 in
        // SwrValues. Cleared points hold 50.0, which lets the tests tell the two apart.
        meter->setFallbackReply(MeterReply(10.0, 60.0, 20.0, 40.0, 1.30));
        // Made before the window, so that messages during start-up are caught too; init() fails if
        // there are any.
        messages = new MessageRecorder;
        clock = std::make_shared<CommandClock>();
        window = new frmMain(ShellEnvironment{dir->path(), clock});
        QSignalSpy started(window, &frmMain::startedUp);
        window->StartUp();
        QVERIFY(started.wait());
        QVERIFY(messages->texts.isEmpty());
    }
    void cleanup() {
        // The window goes first, while the meter it talks to still exists.
        delete window;
        delete messages;
        delete meter;
        delete dir;
    }

    void commandsOfAShortSweep_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Commander CW") << "DXLabs" << 0
                                      << commanderPoint("14000", "<xcvrmode:2>CW") +
                                             commanderPoint("14050", "<xcvrmode:2>CW");
        QTest::newRow("Commander AM") << "DXLabs" << 1
                                      << commanderPoint("14000", "<xcvrmode:2>AM") +
                                             commanderPoint("14050", "<xcvrmode:2>AM");
        // Commander gets another name for the mode than the window shows, and the length follows
        // the name sent: 4 for RTTY. HRD gets FSK unchanged, as its own row below checks.
        QTest::newRow("Commander FSK is RTTY") << "DXLabs" << 2
                                               << commanderPoint("14000", "<xcvrmode:4>RTTY") +
                                                      commanderPoint("14050", "<xcvrmode:4>RTTY");
        // XMIT Mode with no selection and no mode sent before: the field goes out empty.
        QTest::newRow("Commander, no mode yet")
            << "DXLabs" << -1
            << commanderPoint("14000", "<xcvrmode:0>") + commanderPoint("14050", "<xcvrmode:0>");
        QTest::newRow("HRD CW") << "HRD" << 0
                                << hrdPoint("14000000", "CW") + hrdPoint("14050000", "CW");
        QTest::newRow("HRD FSK stays FSK")
            << "HRD" << 2 << hrdPoint("14000000", "FSK") + hrdPoint("14050000", "FSK");
    }
    void commandsOfAShortSweep() {
        QFETCH(QString, program);
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        auto server = serverFor(program);
        QVERIFY(server->start());
        usePath(program, mode);
        setRange(14.0, 14.05, 0.05);
        runSweep();
        QCOMPARE(server->commands(), expected);
        // One link for the whole sweep, not one per point.
        QCOMPARE(server->advises().size(), 1);
        QVERIFY(messages->texts.isEmpty());
        QVERIFY(PollRunning(window->engine()));
        // Points count from 1. Checking the first and the second point in different arrays shows
        // that both were stored.
        QCOMPARE(window->Sweep.ZMagnitude[1], 60.0);
        QCOMPARE(window->Sweep.SwrValues[2], 1.3);
        QCOMPARE(window->Text7->text(), QStringLiteral("14.050"));
        QVERIFY(!keyedNow());
    }

    void modeChangesTakeEffectAtTheNextPoint_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("expected");
        // Three points: CW from the window's choice, RTTY after the change during point 1, and
        // RTTY again because point 3 finds no selection.
        QTest::newRow("Commander") << "DXLabs"
                                   << commanderPoint("7000", "<xcvrmode:2>CW") +
                                          commanderPoint("7050", "<xcvrmode:4>RTTY") +
                                          commanderPoint("7100", "<xcvrmode:4>RTTY");
        QTest::newRow("HRD") << "HRD"
                             << hrdPoint("7000000", "CW") + hrdPoint("7050000", "FSK") +
                                    hrdPoint("7100000", "FSK");
    }
    void modeChangesTakeEffectAtTheNextPoint() {
        QFETCH(QString, program);
        QFETCH(QStringList, expected);
        auto server = serverFor(program);
        QVERIFY(server->start());
        usePath(program, 0);
        setRange(7.0, 7.1, 0.05);
        // A point sends its mode before it waits, so a change made in a wait shows at the next
        // point. Waits 1 and 2 belong to point 1 and set FSK for point 2; waits 3 and 4 clear the
        // selection for point 3.
        clock->onEvents = [&] {
            if (clock->waits <= 2)
                setModeIndex(2);
            else // no selection keeps the text sent last
                setModeIndex(-1);
        };
        runSweep();
        QCOMPARE(server->commands(), expected);
    }

    void pointCycleOrderAndWaits_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("expected");
        // The frequency and mode are out before the first wait. Three event waits and a 10 ms
        // pause let the radio settle with the carrier off, then comes the key, a pause and the
        // meter read. After the key HRD gets 500 ms and Commander 400.
        const QStringList commander = {
            "events after 000xcvrfreqmode<xcvrfreq:5>14000<xcvrmode:2>CW",
            "events after 000xcvrfreqmode<xcvrfreq:5>14000<xcvrmode:2>CW",
            "events after 000xcvrfreqmode<xcvrfreq:5>14000<xcvrmode:2>CW",
            "sleep 10 after 000xcvrfreqmode<xcvrfreq:5>14000<xcvrmode:2>CW",
            "sleep 400 after 000transmit",
            "sleep 200 after 000transmit", // the meter read, with the carrier on
        };
        const QStringList hrd = {
            "events after mode CW",   "events after mode CW",       "events after mode CW",
            "sleep 10 after mode CW", "sleep 500 after butn tx=on", "sleep 200 after butn tx=on",
        };
        QTest::newRow("Commander") << "DXLabs" << commander;
        QTest::newRow("HRD") << "HRD" << hrd;
    }
    void pointCycleOrderAndWaits() {
        QFETCH(QString, program);
        QFETCH(QStringList, expected);
        auto server = serverFor(program);
        QVERIFY(server->start());
        // Must be set before Run, or the log could not name the commands between the waits.
        clock->server = server.get();
        usePath(program, 0);
        window->Combo5->setCurrentIndex(1); // "2 sec": K = 3 on both paths
        // A single point, so the log holds exactly one cycle.
        setRange(14.0, 14.0, 0.05);
        runSweep();
        // Nothing after the unkey: neither path pauses there.
        QCOMPARE(clock->entries, expected);
        // The log holds waits only, and none follows the unkey, so the server's own list has to
        // show that it was sent.
        QCOMPARE(server->commands().constLast(),
                 program == u"HRD" ? QStringLiteral("butn tx=off") : QStringLiteral("000receive"));
    }

    void missingServer_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("message");
        QTest::newRow("Commander") << "DXLabs" << CommanderMissing;
        QTest::newRow("HRD") << "HRD" << HrdMissing;
    }
    void missingServer() {
        QFETCH(QString, program);
        QFETCH(QString, message);
        usePath(program, 0);
        setRange(14.0, 14.1, 0.05);
        // A value that neither a measurement nor a cleared point has, so the 50.0 below can only
        // come from Run.
        window->Sweep.ZMagnitude[1] = 99;
        runSweep();
        QCOMPARE(messages->texts, QStringList{message});
        QCOMPARE(messages->titles, QStringList{ProgramTitle});
        QVERIFY(clock->entries.isEmpty()); // no point was started, nothing keyed
        QVERIFY(!keyedNow());
        QCOMPARE(window->Sweep.ZMagnitude[1], 50.0); // Run still cleared the data
        QVERIFY(PollRunning(window->engine()));
        // The link belongs to the engine, so it is read through OnEngine() and not directly from
        // the test's thread.
        QVERIFY(!OnEngine(window->engine(), [this] { return bool(window->engine().Text8Link); }));
        runSweep(); // once per Run
        QCOMPARE(messages->texts, (QStringList{message, message}));
    }

    void failuresDuringTheSweep_data() {
        QTest::addColumn<QString>("program");
        // Prefixes, not whole commands: "freq" refuses the frequency command at any point, and
        // "000" refuses everything Commander is sent.
        QTest::addColumn<QStringList>("refused");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("shown");
        // Number of points that keep their reading. A refused unkey leaves 0 although the carrier
        // was on: a point counts only once its cycle has gone through.
        QTest::addColumn<int>("pointsStored");
        const QStringList both = hrdPoint("14000000", "CW") + hrdPoint("14050000", "CW");
        QTest::newRow("HRD frequency and mode refused: ignored")
            << "HRD" << QStringList{"freq", "mode"} << both << QStringList{} << 2;
        // A failed key is followed by an unkey in case it reached the radio after all, and
        // HRD cannot tell whether the carrier is off: one more unkey, and the user is told.
        const QString txOn = QStringLiteral("butn tx=on"), txOff = QStringLiteral("butn tx=off");
        QTest::newRow("HRD transmit refused: the sweep ends")
            << "HRD" << QStringList{txOn} << hrdPoint("14000000", "CW") + QStringList{txOff}
            << QStringList{refusal("HRD", txOn), mayStillTransmit(refusal("HRD", txOn).chopped(1))}
            << 0;
        // A failed unkey is tried again before the message, and once more after.
        QTest::newRow("HRD receive refused: the sweep ends")
            << "HRD" << QStringList{txOff} << hrdPoint("14000000", "CW") + QStringList{txOff, txOff}
            << QStringList{refusal("HRD", txOff),
                           mayStillTransmit(refusal("HRD", txOff).chopped(1))}
            << 0;
        QTest::newRow("Commander refuses everything: ignored")
            << "DXLabs" << QStringList{"000"}
            << commanderPoint("14000", "<xcvrmode:2>CW") + commanderPoint("14050", "<xcvrmode:2>CW")
            << QStringList{} << 2;
    }
    void failuresDuringTheSweep() {
        QFETCH(QString, program);
        QFETCH(QStringList, refused);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, shown);
        QFETCH(int, pointsStored);
        auto server = serverFor(program);
        QVERIFY(server->start());
        // Refused commands are still recorded, which is why the expected lists contain them.
        server->refuseCommandsStartingWith(refused);
        usePath(program, 0);
        setRange(14.0, 14.05, 0.05);
        window->ChkSign->setChecked(true);
        runSweep();
        QCOMPARE(server->commands(), expected);
        QCOMPARE(messages->texts, shown);
        for (int i = 1; i <= 2; ++i)
            QCOMPARE(window->Sweep.ZMagnitude[i], i <= pointsStored ? 60.0 : 50.0);
        QVERIFY(PollRunning(window->engine()));
        QVERIFY(window->cmdRun->isEnabled());
        // The frequency box shows a carrier that is not confirmed off, and only that.
        QCOMPARE(keyedNow(), shown.size() > 1);
    }

    void serverLeavesDuringTheSweep_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("shown");
        // Point 2's command arrives before the wait in which the server stops; the later ones
        // reach nobody and are not recorded. Commander's path ignores that and shows no message.
        QTest::newRow("Commander: the sweep goes on")
            << "DXLabs"
            << commanderPoint("14000", "<xcvrmode:2>CW") +
                   QStringList{"000xcvrfreqmode<xcvrfreq:5>14050<xcvrmode:2>CW"}
            << QStringList{};
        // The sweep ends at point 2. Point 1 was unkeyed normally, but with HRD gone nothing can
        // confirm that the carrier is off, so a second message follows.
        QTest::newRow("HRD: the sweep ends")
            << "HRD" << hrdPoint("14000000", "CW") + QStringList{"freq 14050000", "mode CW"}
            << QStringList{HrdMissing, mayStillTransmit(HrdMissing.chopped(1))};
    }
    void serverLeavesDuringTheSweep() {
        QFETCH(QString, program);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, shown);
        auto server = serverFor(program);
        QVERIFY(server->start());
        usePath(program, 0);
        setRange(14.0, 14.1, 0.05);
        // Stops the server between point 2's frequency and its key. Point 1 is complete by then,
        // so its reading must survive on both paths.
        clock->onEvents = [&] {
            if (clock->waits == 3) // the first wait of point 2
                server->stop();
        };
        runSweep();
        QCOMPARE(server->commands(), expected);
        QCOMPARE(messages->texts, shown);
        QCOMPARE(window->Sweep.ZMagnitude[1], 60.0);
        QVERIFY(PollRunning(window->engine()));
    }

    // Both servers run at once, with values in different forms, HRD's in Hz and Commander's in
    // kHz, so the text in Text8 tells which link wrote it.
    void hotLinkWritesIntoText8() {
        auto hrd = hrdServer(QStringLiteral("14200000"));
        auto commander = commanderServer(QStringLiteral("14200.000"));
        QVERIFY(hrd->start());
        QVERIFY(commander->start());
        usePath(QStringLiteral("HRD"), 0);
        setRange(14.0, 14.0, 0.05);
        runSweep();
        QTRY_COMPARE(window->Text8->text(), QStringLiteral("14200000")); // the value at link time
        // The link stays open after the sweep: HRD's changes keep arriving.
        hrd->pushValue(QStringLiteral("14000000"));
        QTRY_COMPARE(window->Text8->text(), QStringLiteral("14000000"));

        // A Commander sweep sets Text8's link up afresh; HRD's values no longer count.
        usePath(QStringLiteral("DXLabs"), 0);
        runSweep();
        QTRY_COMPARE(window->Text8->text(), QStringLiteral("14200.000"));
        // Sent ahead of Commander's change, and must not show. The pause further down gives a late
        // value from HRD time to arrive before Text8 is read again.
        hrd->pushValue(QStringLiteral("1"));
        commander->pushValue(QStringLiteral("14000.000"));
        QTRY_COMPARE(window->Text8->text(), QStringLiteral("14000.000"));
        QTest::qWait(100);
        QCOMPARE(window->Text8->text(), QStringLiteral("14000.000"));

        // Every sweep links again, even to the same server.
        runSweep();
        // One entry for each of the two Commander sweeps, while HRD still has the one from its
        // single sweep.
        QCOMPARE(commander->advises(), (QStringList{"DDECommand", "DDECommand"}));
        QCOMPARE(hrd->advises(), QStringList{"HRD_HERTZ"});
        QVERIFY(messages->texts.isEmpty());
    }

    void serverThatNeverAnswers_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("message");
        QTest::newRow("Commander") << "DXLabs" << CommanderMissing;
        QTest::newRow("HRD") << "HRD" << HrdMissing;
    }
    void serverThatNeverAnswers() {
        QFETCH(QString, program);
        QFETCH(QString, message);
        auto server = serverFor(program);
        QVERIFY(server->start());
        // The server is on the bus but does not reply, unlike in missingServer(), where there is
        // none. The user gets the same message either way.
        server->setSilent(true);
        usePath(program, 0);
        setRange(14.0, 14.05, 0.05);
        runSweep(); // ends once the link's answer is overdue
        QCOMPARE(messages->texts, QStringList{message});
        // The link is set up before the first point, so a server that never completes it gets no
        // command, and nothing is keyed.
        QVERIFY(server->commands().isEmpty());
        QVERIFY(PollRunning(window->engine()));
    }
};

DDE_TEST_MAIN(TestDdeSweep)
#include "test_dde_sweep.moc"
