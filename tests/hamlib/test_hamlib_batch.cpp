// Batch sweeps on the "Hamlib" path against the real libhamlib: model 2014 (TS-2000) straight on
// the simulator's radio port, and model 2 through a real rigctld in front of it. The sweep finds
// the simulated dipole's resonance and the radio takes frequency, mode and key in order. A rig
// that cannot be opened gives one message and nothing hangs.
#include "support/batch_run.h"
#include "support/rigctld_process.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QList<qint64> SweepHertz = {14050000, 14100000, 14150000, 14200000, 14250000};

QByteArray hamlibLines(int model, const QString &port) {
    return "HamlibRig=" + QByteArray::number(model) + "\r\nHamlibPort=" + port.toLatin1() + "\r\n";
}

QStringList sweepArguments(const QString &dir) {
    return {"--sweep", "--csv", dir + "/hamlib.csv", "--start", "14.05", "--stop", "14.25",
            "--step",  "50",    "--config-dir",      dir};
}

} // namespace

class TestHamlibBatch : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QProcess sim;
    QString radioDevice;

    // Sweeps in a mode the radio is not in yet, so the mode must go out, on the given rig.
    void sweepFindsTheResonance(int model, const QString &port, const QByteArray &xmitMode,
                                const QByteArray &modeCommand) {
        QVERIFY(WriteBatchConfig(dir.path(), "Hamlib", xmitMode, hamlibLines(model, port)));
        DrainOutput(sim); // what came before this sweep
        const BatchRun r = RunTarvoplot(sweepArguments(dir.path()));
        QVERIFY2(r.exitCode == 0, r.stdErr.constData());
        QFile csv(dir.filePath("hamlib.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray points = csv.readAll();
        QCOMPARE(CsvPoints(points).size(), SweepHertz.size());
        for (const auto &fields : CsvPoints(points))
            QVERIFY2(fields[8].toDouble() > 0, points.constData()); // keyed at every point
        QCOMPARE(LowestSwrFrequency(points), 14.15);
        const QString wrong =
            CheckPointCycles(RadioCommands(DrainOutput(sim)), SweepHertz, modeCommand);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

private slots:
    void initTestCase() {
        QString error;
        radioDevice = StartSimulatedRadio(sim, dir.path(), &error);
        QVERIFY2(!radioDevice.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase() { StopSimulator(sim); }

    void ts2000OnTheRadioPort() {
        sweepFindsTheResonance(2014, QStringLiteral("Com02"), "2", "MD6"); // FSK
    }

    void throughRigctld() {
        RigctldProcess rigctld;
        QString error;
        QVERIFY2(rigctld.start(2014, radioDevice, &error), qPrintable(error));
        sweepFindsTheResonance(2, rigctld.endpoint(), "1", "MD5"); // AM
    }

    void rigctldDyingMidSweepEndsIt() {
        RigctldProcess rigctld;
        QString error;
        QVERIFY2(rigctld.start(2014, radioDevice, &error), qPrintable(error));
        QVERIFY(WriteBatchConfig(dir.path(), "Hamlib", "0", hamlibLines(2, rigctld.endpoint())));
        QByteArrayList commands = RadioCommands(DrainOutput(sim));
        commands.clear();
        QProcess sweep;
        sweep.start(BinaryPath("tarvoplot"),
                    {"--sweep", "--csv", dir.filePath("killed.csv"), "--start", "14.0", "--stop",
                     "14.35", "--step", "50", "--config-dir", dir.path()});
        // Two points measured, the third on its way: then rigctld goes.
        QDeadlineTimer deadline(120000);
        while (commands.count("RX") < 2 && !deadline.hasExpired())
            commands += RadioCommands(DrainOutput(sim, 100));
        QCOMPARE(commands.count("RX"), 2);
        rigctld.kill();
        const qsizetype atKill = commands.size();
        QVERIFY(sweep.waitForFinished(120000));
        QCOMPARE(sweep.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(sweep.readAllStandardError());
        // Said once; if it went while the radio was keyed, the warning that the carrier may
        // still be on repeats it as its reason.
        QCOMPARE(err.count(QStringLiteral("tarvoplot: Hamlib: Hamlib NET rigctl (Hamlib model 2) "
                                          "on %1 failed to ")
                               .arg(rigctld.endpoint())),
                 1);
        commands += RadioCommands(DrainOutput(sim));
        QVERIFY2(!commands.mid(atKill).contains("TX"), commands.join(' ').constData());
        QVERIFY(commands.lastIndexOf("RX") > commands.lastIndexOf("TX")); // unkeyed
    }

    // A Hamlib model of another radio: the frequency read back shows the radio never took it, the
    // sweep ends before its first key, and since that backend's own queries may have keyed this
    // radio, the user is told to look.
    void wrongModelEndsBeforeTheFirstKey() {
        QVERIFY(WriteBatchConfig(dir.path(), "Hamlib", "0", hamlibLines(1035, "Com02")));
        QFile::remove(dir.filePath("hamlib.csv")); // an earlier case's
        DrainOutput(sim);
        // A frequency no other case leaves the simulated radio on: a radio that ignores the
        // command must not happen to be there already.
        const BatchRun r = RunTarvoplot({"--sweep", "--csv", dir.filePath("hamlib.csv"), "--start",
                                         "14.123", "--stop", "14.123", "--config-dir", dir.path()});
        QCOMPARE(r.exitCode, 1);
        const QString err = QString::fromLocal8Bit(r.stdErr);
        QVERIFY2(err.contains(QStringLiteral("The radio did not take 14.123000 MHz (it reports ")),
                 qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("The radio may still be transmitting: The radio did "
                                             "not take 14.123000 MHz")),
                 qPrintable(err));
        QVERIFY(!QFile::exists(dir.filePath("hamlib.csv")));
    }

    void rigThatCannotBeOpened_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        // The setting is named before anything is opened.
        QTest::newRow("unknown model")
            << 999999 << QStringLiteral("Com02")
            << QStringLiteral("HamlibRig=999999 in config.ini is a model the installed Hamlib does "
                              "not know");
        QTest::newRow("no model") << 0 << QStringLiteral("Com02")
                                  << QStringLiteral("HamlibRig=0 in config.ini names no Hamlib "
                                                    "model");
        const QString nobody = QStringLiteral("127.0.0.1:%1").arg(FreeLoopbackPort());
        QTest::newRow("no rigctld")
            << 2 << nobody << QStringLiteral("nothing answers at %1").arg(nobody);
        QTest::newRow("no device") << 2014 << QStringLiteral("/nonexistent/ttyUSB7")
                                   << QStringLiteral("there is no device /nonexistent/ttyUSB7");
    }
    void rigThatCannotBeOpened() {
        QFETCH(int, model);
        QFETCH(QString, port);
        QFETCH(QString, message);
        QVERIFY(WriteBatchConfig(dir.path(), "Hamlib", "0", hamlibLines(model, port)));
        DrainOutput(sim);
        const BatchRun r = RunTarvoplot(sweepArguments(dir.path()));
        QCOMPARE(r.exitCode, 1);
        const QString err = QString::fromLocal8Bit(r.stdErr);
        QVERIFY2(err.contains(message), qPrintable(err));
        QCOMPARE(err.count(QStringLiteral("tarvoplot: ")), 1); // said once
        QVERIFY(RadioCommands(DrainOutput(sim)).isEmpty());    // nothing was sent
    }
};

QTEST_GUILESS_MAIN(TestHamlibBatch)
#include "test_hamlib_batch.moc"
