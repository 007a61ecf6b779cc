// Sweeps on a directly connected radio, run from the window: the bytes on the rig port, Stop,
// failures, the controls while a sweep runs, and the frequency box on screen.
#include "platform/serial/serial_comm.h"
#include "support/pty_meter.h"
#include "support/virtual_clock.h"
#include "support/window_fixture.h"
#include "tarvoplot/shell/frm_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

namespace {

const QString RigPortMissing =
    QStringLiteral("Rig Com port not available. Check Com Port setting.");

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

class TestRadioSweep : public QObject {
    Q_OBJECT
private:
    QTemporaryDir *dir = nullptr;
    PtyMeter *meter = nullptr;
    PtyMeter *radio = nullptr; // records what the program writes to the rig port
    MessageRecorder *messages = nullptr;
    std::shared_ptr<VirtualClock> clock;
    frmMain *window = nullptr;

    void setRange(double start, double stop, double step) {
        window->Sweep.SetRange(start, stop, step);
    }
    void useRadio(const QString &program, int mode, const QString &baud = QStringLiteral("9600")) {
        window->Combo6->setEditText(program);
        window->Combo4->setCurrentIndex(mode);
        window->Combo7->setEditText(baud);
        window->Combo8->setEditText(QStringLiteral("Com02"));
        window->Combo5->setCurrentIndex(0);
    }
    // Clicks Run and waits for the sweep to end.
    bool runSweep() {
        QSignalSpy ended(window, &frmMain::sweepEnded);
        window->cmdRun->click();
        return ended.count() > 0 || ended.wait(20000);
    }

private slots:
    void init() {
        dir = new QTemporaryDir;
        meter = new PtyMeter;
        radio = new PtyMeter;
        QVERIFY(meter->start(dir->path(), 1));
        QVERIFY(radio->start(dir->path(), 2));
        meter->setFallbackReply(MeterReply(10.0, 60.0, 20.0, 40.0, 1.30));
        messages = new MessageRecorder;
        clock = std::make_shared<VirtualClock>();
        window = new frmMain(ShellEnvironment{dir->path(), clock});
        QSignalSpy started(window, &frmMain::startedUp);
        window->StartUp();
        QVERIFY(started.wait());
        QCOMPARE(started.first().first().toBool(), true);
        QVERIFY(messages->texts.isEmpty());
    }
    void cleanup() {
        delete window;
        delete messages;
        delete radio;
        delete meter;
        delete dir;
    }

    // The commands of each point as they have always been; the K2 is first brought to receive,
    // and both radios are asked at the end whether they still transmit.
    void bytesOfAShortSweep_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("bandEdge");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("Kenwood CW") << "Kenwood" << 0 << false
                                    << QByteArray("FA00014000000;MD3;TX;RX;FA00014050000;MD3;TX;RX;"
                                                  "FA00014100000;MD3;TX;RX;IF;");
        QTest::newRow("K2 FSK") << "K2" << 2 << false
                                << QByteArray(
                                       "RX;FA00014000000;MD6;SW20;SW20;FA00014050000;MD6;SW20;SW20;"
                                       "FA00014100000;MD6;SW20;SW20;IF;");
        QTest::newRow("Kenwood AM, band edges")
            << "Kenwood" << 1 << true
            << QByteArray("FA00014001000;MD5;TX;RX;FA00014050000;MD5;TX;RX;"
                          "FA00014099000;MD5;TX;RX;IF;");
    }
    void bytesOfAShortSweep() {
        QFETCH(QString, program);
        QFETCH(int, mode);
        QFETCH(bool, bandEdge);
        QFETCH(QByteArray, expected);
        useRadio(program, mode);
        window->ChkEdge->setChecked(bandEdge);
        setRange(14.0, 14.1, 0.05);
        QVERIFY(runSweep());
        QCOMPARE(radio->received(), expected);
        QVERIFY(messages->texts.isEmpty());
        QVERIFY(!window->engine().MSComm2->isOpen()); // closed at the end of the sweep
        QCOMPARE(window->Sweep.ZMagnitude[3], 60.0);
        QCOMPARE(window->Sweep.SwrValues[2], 1.3);
        QCOMPARE(window->Sweep.MaxSwr, 1.3);
        QCOMPARE(window->Text7->text(),
                 bandEdge ? QStringLiteral("14.099") : QStringLiteral("14.100"));
        QVERIFY(window->Text7->styleSheet().contains("255,255,255"));
    }

    // Stop pressed while point 3 waits: it is never keyed, and the points after it are not
    // reached; what was measured stays, and the end processing runs.
    void stopDuringThirdPoint() {
        useRadio("Kenwood", 0);
        setRange(14.0, 14.35, 0.05); // 8 points
        int waits = 0;
        SweepEngine *engine = &window->engine();
        clock->onEvents = [&waits, engine] {
            // Two waits per point with Sample Time "1 sec" from half a second in.
            if (++waits == 5)
                engine->requestStop();
        };
        window->ChkSign->setChecked(true);
        QVERIFY(runSweep());
        QCOMPARE(radio->received().count("TX;"), 2);
        QCOMPARE(radio->received().count("FA"), 3);
        QCOMPARE(window->Sweep.ZMagnitude[2], 60.0);
        for (int i = 3; i <= 8; ++i) {
            QCOMPARE(window->Sweep.Outcome(i), PointOutcome::NotReached);
            QCOMPARE(window->Sweep.ZMagnitude[i], 50.0);
        }
        QVERIFY(window->lastSweep().stopped);
        QCOMPARE(window->lastSweep().attempted, 2);
        QVERIFY(!window->engine().MSComm2->isOpen());
        QVERIFY(window->cmdRun->isEnabled());
    }

    void runAndRangeChangesWaitForTheSweep() {
        useRadio("Kenwood", 0);
        setRange(14.0, 14.1, 0.05);
        QSignalSpy ended(window, &frmMain::sweepEnded);
        window->cmdRun->click();
        QVERIFY(window->sweepRunning());
        QVERIFY(!window->cmdRun->isEnabled());
        QVERIFY(!window->cmdReset->isEnabled());
        QVERIFY(!window->Text2->isEnabled() && !window->Text3->isEnabled() &&
                !window->Combo1->isEnabled() && !window->Combo3->isEnabled());
        window->cmdRun_Click();   // even if it got through, no second sweep starts
        window->cmdReset_Click(); // nor does the running sweep's data go
        QVERIFY(ended.wait(20000));
        QCOMPARE(radio->received().count("TX;"), 3);
        QCOMPARE(window->Sweep.Outcome(1), PointOutcome::Measured);
        QVERIFY(window->Text2->isEnabled());
        QTest::qWait(100);
        QCOMPARE(ended.count(), 1);
    }

    void unavailableRadioPort_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        QTest::newRow("no such port") << "Com07"
                                      << "9600";
        QTest::newRow("speed caption, not a speed") << "Com02"
                                                    << "Baud";
    }
    void unavailableRadioPort() {
        QFETCH(QString, port);
        QFETCH(QString, baud);
        useRadio("Kenwood", 0, baud);
        window->Combo8->setEditText(port);
        QVERIFY(runSweep());
        QCOMPARE(messages->texts, QStringList{RigPortMissing});
        QVERIFY(!window->engine().MSComm2->isOpen());
        QTest::qWait(50);
        QVERIFY(radio->received().isEmpty());
    }

    void twoSweepsReopenThePort() {
        useRadio("K2", 0);
        setRange(14.0, 14.0, 0.05);
        QVERIFY(runSweep());
        QVERIFY(runSweep());
        QCOMPARE(radio->received(), QByteArray("RX;FA00014000000;MD3;SW20;SW20;IF;").repeated(2));
        QVERIFY(messages->texts.isEmpty());
    }

    void unknownControlProgramOnlyClears() {
        window->Combo6->setEditText(QStringLiteral("Ctrl"));
        window->Sweep.ZMagnitude[1] = 99;
        QVERIFY(runSweep());
        QCOMPARE(window->Sweep.ZMagnitude[1], 50.0);
        QTest::qWait(50);
        QVERIFY(radio->received().isEmpty());
        QVERIFY(messages->texts.isEmpty());
    }

    // The box is drawn red on screen while the carrier is on and white after: the window
    // paints on because the sweep's waits are not on its thread.
    void text7IsDrawnRedWhileKeyed() {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        useRadio("Kenwood", 0);
        setRange(14.0, 14.0, 0.05);
        clock->realSleepCapMs = 600; // the dwell, long enough to be seen
        QSignalSpy ended(window, &frmMain::sweepEnded);
        window->cmdRun->click();
        QTRY_COMPARE_WITH_TIMEOUT(drawnColour(window->Text7), QColor(255, 128, 128), 5000);
        QVERIFY(ended.wait(20000));
        QTRY_COMPARE(drawnColour(window->Text7), QColor(255, 255, 255));
    }

    // Closing the window while the radio waits to be keyed: nothing more is keyed, the settings
    // are written and the ports close.
    void closingDuringASweep() {
        useRadio("Kenwood", 0);
        setRange(14.0, 14.35, 0.05);
        clock->realSleepCapMs = 200;
        clock->onEvents = [] { QThread::msleep(50); }; // a sample wait that takes real time
        window->cmdRun->click();
        QTRY_VERIFY(radio->received().startsWith("FA00014000000;MD3;"));
        window->close();
        QVERIFY(QFile::exists(dir->filePath("config.ini")));
        delete window; // waits for the engine's thread, which ends the sweep
        window = nullptr;
        const QByteArray sent = radio->received();
        QVERIFY2(!sent.contains("TX;") || sent.indexOf("RX;") > sent.lastIndexOf("TX;"),
                 sent.constData());
        QVERIFY2(sent.count("FA") <= 2, sent.constData());
    }
};

QTEST_MAIN(TestRadioSweep)
#include "test_radio_sweep.moc"
