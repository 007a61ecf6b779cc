// tarvoplot as a process ended by a signal, and batch mode's exit codes when the meter gives
// no reading: a pseudo-terminal meter and radio stand in for the station.
#include "support/batch_run.h"
#include "support/pty_meter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

class TestSignals : public QObject {
    Q_OBJECT
private:
    QTemporaryDir *dir = nullptr;
    PtyMeter *meter = nullptr;
    PtyMeter *radio = nullptr; // records what goes to the rig port

    QString csvPath() const { return dir->filePath("out.csv"); }
    QStringList batchArgs() const {
        return {"--sweep", "--csv",  csvPath(), "--start",      "14.05",    "--stop",
                "14.25",   "--step", "50",      "--config-dir", dir->path()};
    }
    // Sends the signal once the program has sent the meter `commands` commands.
    void signalWhenPolled(QProcess &p, int signal, int commands = 1) {
        QTRY_VERIFY_WITH_TIMEOUT(meter->commandsSeen() >= commands, 60000);
        ::kill(static_cast<pid_t>(p.processId()), signal);
    }

private slots:
    void init() {
        dir = new QTemporaryDir;
        meter = new PtyMeter;
        radio = new PtyMeter;
        QVERIFY(meter->start(dir->path(), 1));
        QVERIFY(radio->start(dir->path(), 2));
        QVERIFY(WriteBatchConfig(dir->path(), "Kenwood"));
    }
    void cleanup() {
        delete radio;
        delete meter;
        delete dir;
    }

    void windowClosesOnSignal_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void windowClosesOnSignal() {
        QFETCH(int, signal);
        meter->setFallbackReply(MeterReply(10.0, 60.0, 20.0, 40.0, 1.30));
        QFile::remove(dir->filePath("config.ini"));
        QProcess p;
        p.start(BinaryPath("tarvoplot"), {"--config-dir", dir->path()});
        signalWhenPolled(p, signal);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // The settings were written on the way out, as closing the window writes them.
        QVERIFY(QFile::exists(dir->filePath("config.ini")));
    }

    void batchStoppedBySignal() {
        meter->setFallbackReply(MeterReply(10.0, 60.0, 20.0, 40.0, 1.30));
        QProcess p;
        p.start(BinaryPath("tarvoplot"), batchArgs());
        // After the first point's meter read (the meter is read only once the sweep runs), in
        // the second point's wait or read.
        signalWhenPolled(p, SIGTERM, 2);
        QVERIFY(p.waitForFinished(60000));
        const QByteArray err = p.readAllStandardError();
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // The point in progress ends unkeyed at once and is not counted; what was measured
        // is written and decides the exit code.
        QVERIFY2(p.exitCode() == 0, err.constData());
        QVERIFY2(err.contains("sweep stopped by a signal"), err.constData());
        QVERIFY2(err.contains("the sweep stopped after 1 of 5 points"), err.constData());
        QVERIFY2(!err.contains("had no reading"), err.constData());
        const QByteArray sent = radio->received();
        // Nothing keyed after the signal; the last key was undone; the radio was asked.
        QVERIFY2(sent.count("TX;") <= 2, sent.constData());
        QVERIFY2(sent.lastIndexOf("RX;") > sent.lastIndexOf("TX;"), sent.constData());
        QVERIFY2(sent.endsWith("IF;"), sent.constData());
        QFile csv(csvPath());
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(CsvPoints(csv.readAll()).size(), 1);
    }

    void batchWithASilentMeter() {
        // No fallback reply: the meter never answers.
        const BatchRun r = RunTarvoplot(batchArgs());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.stdErr.contains("5 of 5 points had no reading"), r.stdErr.constData());
        // Nothing was measured, so no file could pass for a result.
        QVERIFY(!QFile::exists(csvPath()));
        QCOMPARE(radio->received().count("TX;"), 5);
    }

    void helpStatesTheExitCodes() {
        QProcess p;
        p.start(BinaryPath("tarvoplot"), {"--help"});
        QVERIFY(p.waitForFinished(30000));
        const QByteArray out = p.readAllStandardOutput();
        for (const char *line : {"0  every point has a reading", "3  some points have no reading",
                                 "1  no point has a reading", "2  a mistake on the command line"})
            QVERIFY2(out.contains(line), line);
    }
};

QTEST_GUILESS_MAIN(TestSignals)
#include "test_signals.moc"
