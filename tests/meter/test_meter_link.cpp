// The wattmeter link of the main window against a meter on a pseudo-terminal.
#include "platform/serial/serial_comm.h"
#include "support/pty_meter.h"
#include "support/window_fixture.h"
#include "tarvoplot/shell/frm_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sys/resource.h>

using namespace tarvo;

namespace {
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

const QByteArray Good = MeterReply(100.0, 70.7, -45.0, 40.0, 1.50);
const QByteArray Other = MeterReply(5.0, 50.0, 0.0, 37.0, 1.00);
} // namespace

class TestMeterLink : public QObject {
    Q_OBJECT
private:
    QTemporaryDir *dir = nullptr;
    PtyMeter *meter = nullptr;
    frmMain *window = nullptr;
    MessageRecorder *messages = nullptr;

    // Runs `f` on the engine's thread, where the meter port and the poll live, and waits.
    template <class F> auto onEngine(F f) {
        decltype(f()) result{};
        QMetaObject::invokeMethod(
            &window->engine(), [&] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }
    SerialComm &port() { return *window->engine().MSComm1; }
    void stopPoll() {
        onEngine([this] {
            window->engine().Timer1->stop();
            return 0;
        });
    }
    void startPoll() {
        onEngine([this] {
            window->engine().Timer1->start();
            return 0;
        });
    }
    bool pollRunning() {
        return onEngine([this] { return window->engine().Timer1->isActive(); });
    }
    bool portOpen() {
        return onEngine([this] { return port().isOpen(); });
    }
    // One reading, as the window asks for it, and its readouts shown.
    bool read() {
        QSignalSpy done(window, &frmMain::meterReplyRead);
        window->ReadMeter();
        return done.wait(5000);
    }
    // Start-up, waiting until the meter port has been tried.
    bool startUp() {
        QSignalSpy started(window, &frmMain::startedUp);
        window->StartUp();
        return started.wait(5000) && started.first().first().toBool();
    }

private slots:
    void init() {
        dir = new QTemporaryDir;
        meter = new PtyMeter;
        QVERIFY(meter->start(dir->path(), 1));
        messages = new MessageRecorder;
        window = new frmMain(ShellEnvironment{dir->path(), {}});
        QVERIFY(startUp());
        QVERIFY(messages->texts.isEmpty());
        stopPoll(); // the tests drive the readings themselves
        meter->clearReceived();
    }
    void cleanup() {
        delete window;
        delete messages;
        delete meter;
        delete dir;
    }

    void commandPerMeterVersion_data() {
        QTest::addColumn<bool>("newFirmware");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("speed");
        QTest::newRow("older meter") << false << QByteArray(";P?") << 38400;
        QTest::newRow("v1.2.0.0 or newer") << true << QByteArray("P") << 115200;
    }
    void commandPerMeterVersion() {
        QFETCH(bool, newFirmware);
        QFETCH(QByteArray, command);
        QFETCH(int, speed);
        if (newFirmware)
            window->chkVersion->click(); // the speed switch applies at once to the open port
        QTRY_COMPARE(meter->lineSpeed(), speed);
        meter->clearReceived();
        QVERIFY(read());
        QCOMPARE(meter->received(), command);
    }

    void acceptedReplyFillsReadouts() {
        meter->queueReply(Good);
        QVERIFY(read());
        QCOMPARE(window->Meter.LastReply, QString::fromLatin1(Good));
        QCOMPARE(window->Label31->text(), QString::fromLatin1(Good));
        QVERIFY(!window->Picture5->isHidden());
        QCOMPARE(window->Text4->text(), QStringLiteral("100.0"));
        QCOMPARE(window->Text5->text(), QStringLiteral("70.7"));
        QCOMPARE(window->Text6->text(), QStringLiteral("-45.0"));
        QCOMPARE(window->Text15->text(), QStringLiteral("50.0"));
        QCOMPARE(window->Text16->text(), QStringLiteral("-50.0"));
        QCOMPARE(window->Text1->text(), QStringLiteral("1.50"));
        QVERIFY(pollRunning()); // every reading re-arms the poll
    }

    void rejectedReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no reply") << QByteArray();
        QTest::newRow("short") << Other.left(30);
        QTest::newRow("line end added") << Other + "\r\n";
        QTest::newRow("43 without ;") << QByteArray("#") + Other.mid(1);
    }
    void rejectedReplies() {
        QFETCH(QByteArray, reply);
        meter->queueReply(Good);
        QVERIFY(read());
        meter->queueReply(reply);
        QVERIFY(read());
        QVERIFY(window->Meter.LastReply.isEmpty());
        QVERIFY(window->Picture5->isHidden());
        QCOMPARE(window->Label31->text(), QString::fromLatin1(Good));
        QCOMPARE(window->Text5->text(), QStringLiteral("70.7"));
        QCOMPARE(window->Meter.MeterZ, 70.7);
        // The next good reply lights the lamp again.
        meter->queueReply(Other);
        QVERIFY(read());
        QVERIFY(!window->Picture5->isHidden());
        QCOMPARE(window->Text5->text(), QStringLiteral("50.0"));
    }

    void replyIsShownAsPlainText() {
        // Markup in the columns nobody reads; the fields around it are the meter's numbers.
        QByteArray markup = Good;
        markup.replace(20, 14, "<h1>T</h1><b>b");
        meter->queueReply(markup);
        QVERIFY(read());
        QCOMPARE(window->Meter.LastReply, QString::fromLatin1(markup));
        QCOMPARE(window->Label31->text(), QString::fromLatin1(markup));
        // Drawn as the characters it holds in the label's own font: one line, tags and all,
        // not a heading.
        // (A pixel either way is the font engine's rounding on another machine; a heading
        // would be half a line taller, and markup drawn as markup far narrower.)
        QCOMPARE(window->Label31->textFormat(), Qt::PlainText);
        const QFontMetrics metrics(window->Label31->font());
        const QSize drawn = window->Label31->sizeHint();
        QVERIFY2(qAbs(drawn.height() - metrics.height()) <= 1,
                 qPrintable(QString::number(drawn.height())));
        QVERIFY2(qAbs(drawn.width() - metrics.horizontalAdvance(QString::fromLatin1(markup))) <= 2,
                 qPrintable(QString::number(drawn.width())));
    }

    void floodingMeterCannotStretchTheWait() {
        meter->startFlooding();
        // A reading takes in no more than the port's receive buffer, however fast the device
        // sends: the flood has filled the line well beyond that by the end of the wait.
        onEngine([this] {
            port().discardBuffers();
            return 0;
        });
        const qint64 sentBefore = meter->floodedBytes();
        QThread::msleep(200);
        const QByteArray taken = onEngine([this] { return port().readAll(); });
        QVERIFY2(meter->floodedBytes() - sentBefore > 1024,
                 qPrintable(QString::number(meter->floodedBytes() - sentBefore)));
        QVERIFY2(taken.size() <= 1024, qPrintable(QString::number(taken.size())));

        // The reading ends, refuses the flood and leaves the poll running.
        QVERIFY(read());
        QVERIFY(window->Meter.LastReply.isEmpty());
        QVERIFY(window->Picture5->isHidden());
        QVERIFY(pollRunning());
        stopPoll();

        // Between readings the event loop keeps no more than the buffer either.
        QTest::qWait(100);
        QVERIFY(onEngine([this] { return port().readAll(); }).size() <= 1024);

        // Once the device calms down the readings are clean again (the driver may still hand
        // over the flood's last bytes to the first one).
        meter->stopFlooding();
        meter->setFallbackReply(Good);
        for (int attempt = 0; attempt < 3 && window->Meter.LastReply.isEmpty(); ++attempt)
            QVERIFY(read());
        QCOMPARE(window->Meter.LastReply, QString::fromLatin1(Good));
    }

    void storedMeterVersionAfterStartUp_data() {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<int>("speed");
        QTest::newRow("older meter stored") << QByteArray("0") << QByteArray(";P?") << 38400;
        QTest::newRow("v1.2.0.0. or newer stored") << QByteArray("1") << QByteArray("P") << 115200;
    }
    void storedMeterVersionAfterStartUp() {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, command);
        QFETCH(int, speed);
        delete window;
        window = nullptr;
        meter->stopAndClose();
        QFile config(QDir(dir->path()).filePath("config.ini"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("ComPort=2\r\nVersion=" + version + "\r\n");
        config.close();
        PtyMeter second;
        QVERIFY(second.start(dir->path(), 2));
        second.setFallbackReply(Good);

        window = new frmMain(ShellEnvironment{dir->path(), {}});
        QVERIFY(startUp());
        stopPoll();
        QVERIFY(messages->texts.isEmpty());
        QCOMPARE(window->chkVersion->isChecked(), version == "1");
        QCOMPARE(second.lineSpeed(), speed);
        second.clearReceived();
        QVERIFY(read());
        QCOMPARE(second.received(), command);
        QCOMPARE(window->Meter.LastReply, QString::fromLatin1(Good));

        // A meter port pick reruns start-up; the speed and the command stay those stored.
        window->Combo3->setCurrentIndex(1);
        QSignalSpy restarted(window, &frmMain::startedUp);
        emit window->Combo3->activated(1);
        QVERIFY(restarted.wait());
        stopPoll();
        QCOMPARE(second.lineSpeed(), speed);
        second.clearReceived();
        QVERIFY(read());
        QCOMPARE(second.received(), command);
        delete window; // before its meter goes
        window = nullptr;
    }

    void staleInputIsDiscardedBeforeEachCommand() {
        // A late reply from the previous cycle must not be glued onto this one.
        meter->queueReply(QByteArray());
        QVERIFY(read());
        meter->queueReply(Good.left(20));
        meter->queueReply(Good);
        QVERIFY(read()); // gets the 20 stray characters
        QThread::msleep(50);
        QVERIFY(read());
        QCOMPARE(window->Meter.LastReply, QString::fromLatin1(Good));
    }

    void pollTimerKeepsReading() {
        meter->setFallbackReply(Good);
        startPoll();
        QTRY_VERIFY_WITH_TIMEOUT(meter->commandsSeen() >= 3, 5000);
        QCOMPARE(window->Text1->text(), QStringLiteral("1.50"));
    }

    void unpluggedMeterTurnsLampRedAndPickReopens() {
        meter->queueReply(Good);
        QVERIFY(read());
        meter->unplug();
        window->ReadMeter();
        QTRY_VERIFY(!portOpen());
        QTRY_VERIFY(window->Picture5->isHidden());
        window->ReadMeter(); // a closed port sends nothing and keeps what was shown
        QTest::qWait(300);
        QCOMPARE(window->Text5->text(), QStringLiteral("70.7"));

        // The meter comes back on another device; picking the port opens it again.
        PtyMeter replacement;
        QVERIFY(replacement.start(dir->path(), 1));
        replacement.setFallbackReply(Other);
        window->Combo3->setCurrentIndex(0);
        QSignalSpy restarted(window, &frmMain::startedUp);
        emit window->Combo3->activated(0);
        QVERIFY(restarted.wait());
        QVERIFY(portOpen());
        stopPoll();
        QVERIFY(read());
        QCOMPARE(window->Text5->text(), QStringLiteral("50.0"));
        QVERIFY(messages->texts.isEmpty());
    }

    void unpluggedMeterDoesNotSpin() {
        startPoll();
        meter->unplug();
        // The event loop must settle: a dead descriptor left polling would keep it busy.
        QTRY_VERIFY(!portOpen());
        const double before = cpuSeconds();
        QTest::qWait(500);
        const double used = cpuSeconds() - before;
        // Ticks of the poll cost next to nothing; a descriptor left polling would burn the core.
        QVERIFY2(used < 0.25, qPrintable(QStringLiteral("%1 s of CPU in 0.5 s").arg(used)));
    }
};

QTEST_MAIN(TestMeterLink)
#include "test_meter_link.moc"
