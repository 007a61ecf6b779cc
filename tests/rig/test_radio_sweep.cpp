// Sweeps on a directly connected radio: the bytes on the rig port, Stop, failures, and the
// point cycle's order and waits on a virtual clock.
#include "platform/serial/serial_comm.h"
#include "support/pty_meter.h"
#include "support/virtual_clock.h"
#include "support/window_fixture.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/rig_path.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tarvo;

namespace {

const QString RigPortMissing =
    QStringLiteral("Rig Com port not available. Check Com Port setting.");

// Logs the path's steps into the same log as the clock, so order and waits read as one story.
class LoggingPath : public RigPath {
public:
    LoggingPath(QStringList &log, frmMain &w) : m_log(log), m_window(w) {}
    PathTimings timings() const override { return {2, 0, 500, 200}; }
    bool Prepare() override {
        m_log << "prepare";
        return true;
    }
    bool SetFreqMode(double f) override {
        m_log << QStringLiteral("tune %1").arg(f, 0, 'f', 3);
        return true;
    }
    bool Transmit() override {
        m_log << QStringLiteral("key %1").arg(
            m_window.Text7->styleSheet().contains("255,128,128") ? "red" : "white");
        return true;
    }
    bool Receive() override {
        m_log << "unkey";
        return true;
    }
    void Unkey() override { m_log << "safe unkey"; }
    void Finish() override { m_log << "finish"; }

private:
    QStringList &m_log;
    frmMain &m_window;
};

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
        window->StartUp();
        QVERIFY(messages->texts.isEmpty());
    }
    void cleanup() {
        delete window;
        delete messages;
        delete radio;
        delete meter;
        delete dir;
    }

    void bytesOfAShortSweep_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("bandEdge");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("Kenwood CW") << "Kenwood" << 0 << false
                                    << QByteArray("FA00014000000;MD3;TX;RX;FA00014050000;MD3;TX;RX;"
                                                  "FA00014100000;MD3;TX;RX;");
        QTest::newRow("K2 FSK") << "K2" << 2 << false
                                << QByteArray(
                                       "FA00014000000;MD6;SW20;SW20;FA00014050000;MD6;SW20;SW20;"
                                       "FA00014100000;MD6;SW20;SW20;");
        QTest::newRow("Kenwood AM, band edges")
            << "Kenwood" << 1 << true
            << QByteArray("FA00014001000;MD5;TX;RX;FA00014050000;MD5;TX;RX;"
                          "FA00014099000;MD5;TX;RX;");
    }
    void bytesOfAShortSweep() {
        QFETCH(QString, program);
        QFETCH(int, mode);
        QFETCH(bool, bandEdge);
        QFETCH(QByteArray, expected);
        useRadio(program, mode);
        window->ChkEdge->setChecked(bandEdge);
        setRange(14.0, 14.1, 0.05);
        window->cmdRun->click();
        QTRY_COMPARE(radio->received(), expected);
        QVERIFY(messages->texts.isEmpty());
        QVERIFY(!window->MSComm2->isOpen()); // closed at the end of the sweep
        QVERIFY(window->Timer1->isActive());
        QCOMPARE(window->Sweep.ZMagnitude[3], 60.0);
        QCOMPARE(window->Sweep.SwrValues[2], 1.3);
        QCOMPARE(window->Sweep.MaxSwr, 1.3);
        QCOMPARE(window->Text7->text(),
                 bandEdge ? QStringLiteral("14.099") : QStringLiteral("14.100"));
    }

    void pointCycleOrderAndWaits() {
        QStringList log;
        clock->log = &log;
        useRadio("Kenwood", 0);
        window->Combo5->setCurrentIndex(1); // "2 sec": K = 3 on the radio path
        setRange(14.0, 14.05, 0.05);
        LoggingPath path(log, *window);
        window->RunSweep(path);
        const QStringList onePoint = {"events",    "events",    "events", "key red",
                                      "sleep 500", "sleep 200", "unkey",  "sleep 200"};
        QStringList expected{"prepare", "tune 14.000"};
        expected << onePoint << "tune 14.050" << onePoint << "finish";
        QCOMPARE(log, expected);
        QVERIFY(window->Text7->styleSheet().contains("255,255,255"));
    }

    void stopDuringThirdPoint() {
        useRadio("Kenwood", 0);
        setRange(14.0, 14.35, 0.05); // 8 points
        int waits = 0;
        clock->onEvents = [&] {
            // Two waits per point with Sample Time "1 sec" from half a second in.
            if (++waits == 5)
                window->cmdStop->click();
        };
        window->ChkSign->setChecked(true);
        window->cmdRun->click();
        QTRY_COMPARE(radio->received().count("TX;"), 3);
        QCOMPARE(window->Sweep.SweepIndex, int16_t(3));
        QCOMPARE(window->Sweep.ZMagnitude[3], 60.0);
        for (int i = 4; i <= 8; ++i) {
            QCOMPARE(window->Sweep.ZMagnitude[i], 50.0);
            QCOMPARE(window->Sweep.SwrValues[i], 1.0);
        }
        QVERIFY(!window->MSComm2->isOpen());
        QVERIFY(window->cmdRun->isEnabled());
    }

    void runAndRangeChangesWaitForTheSweep() {
        useRadio("Kenwood", 0);
        setRange(14.0, 14.1, 0.05);
        bool checked = false;
        clock->onEvents = [&] {
            if (checked)
                return;
            checked = true;
            QVERIFY(!window->cmdRun->isEnabled());
            QVERIFY(!window->cmdReset->isEnabled());
            QVERIFY(!window->Text2->isEnabled() && !window->Text3->isEnabled() &&
                    !window->Combo1->isEnabled());
            window->cmdRun_Click(); // even if it got through, no nested sweep starts
        };
        window->cmdRun->click();
        QTRY_COMPARE(radio->received().count("TX;"), 3);
        QVERIFY(window->Text2->isEnabled());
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
        window->cmdRun->click();
        QCOMPARE(messages->texts, QStringList{RigPortMissing});
        QVERIFY(!window->MSComm2->isOpen());
        QVERIFY(window->Timer1->isActive());
        QTest::qWait(50);
        QVERIFY(radio->received().isEmpty());
    }

    void twoSweepsReopenThePort() {
        useRadio("K2", 0);
        setRange(14.0, 14.0, 0.05);
        window->cmdRun->click();
        QVERIFY(!window->MSComm2->isOpen());
        window->cmdRun->click();
        QTRY_COMPARE(radio->received(), QByteArray("FA00014000000;MD3;SW20;SW20;").repeated(2));
        QVERIFY(messages->texts.isEmpty());
    }

    void unknownControlProgramOnlyClears() {
        window->Combo6->setEditText(QStringLiteral("Ctrl"));
        window->Sweep.ZMagnitude[1] = 99;
        window->cmdRun->click();
        QCOMPARE(window->Sweep.ZMagnitude[1], 50.0);
        QTest::qWait(50);
        QVERIFY(radio->received().isEmpty());
        QVERIFY(messages->texts.isEmpty());
        QVERIFY(window->Timer1->isActive());
    }

    void closingDuringASweep() {
        useRadio("Kenwood", 0);
        setRange(14.0, 14.35, 0.05);
        clock->onEvents = [&] { window->close(); };
        window->cmdRun->click();
        QVERIFY(QFile::exists(dir->filePath("config.ini")));
        QVERIFY(!window->MSComm1->isOpen());
        QVERIFY(!window->MSComm2->isOpen());
        QTest::qWait(50);
        // Tuned for the first point, never keyed.
        QCOMPARE(radio->received(), QByteArray("FA00014000000;MD3;"));
    }
};

QTEST_MAIN(TestRadioSweep)
#include "test_radio_sweep.moc"
