// Batch sweeps over a misbehaving station: what reaches the files, the exit code and the radio
// when the meter's numbers are damaged, the radio is already transmitting, will not transmit,
// or a port goes away mid-sweep.
#include "support/batch_run.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The simulator's trace after the run, one line each.
QList<QByteArray> simulatorLines(QProcess &sim) {
    StopSimulator(sim);
    return sim.readAllStandardOutput().split('\n');
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The transmit flag of the simulated radio, asked with "IF;" as a program would (column 29 of
// the answer); -1 when it does not answer.
int radioTransmitFlag(const QString &device) {
    QSerialPort port(device);
    port.setBaudRate(9600);
    if (!port.open(QIODevice::ReadWrite))
        return -1;
    port.write("IF;");
    port.waitForBytesWritten(1000);
    QByteArray answer;
    QDeadlineTimer deadline(3000);
    while (!answer.contains(';') && !deadline.hasExpired())
        if (port.waitForReadyRead(100))
            answer += port.readAll();
    if (!answer.startsWith("IF") || answer.size() < 30)
        return -1;
    return answer.at(28) - '0';
}

} // namespace

class TestSweepFaults : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QProcess sim;

    bool startSimulator(const QStringList &faults) {
        return StartSimulator(sim, dir.path(), QStringList{"--no-dde", "--no-broker"} + faults)
            .contains("radio:");
    }
    BatchRun sweep(const QByteArray &controlProgram, const QString &start, const QString &stop,
                   const QStringList &files) {
        if (!WriteBatchConfig(dir.path(), controlProgram))
            return {};
        return RunTarvoplot(QStringList{"--sweep", "--start", start, "--stop", stop, "--step", "50",
                                        "--config-dir", dir.path()} +
                            files);
    }

private slots:
    void cleanup() {
        if (sim.state() != QProcess::NotRunning)
            StopSimulator(sim);
        QFile::remove(dir.filePath("out.csv"));
        QFile::remove(dir.filePath("out.s1p"));
    }

    // Noise in a digit leaves a reply of the right length and frame; its numbers are refused,
    // so no point has a reading, rather than an SWR of 1 or a |Z| of 0 passed off as one.
    void garbledDigitsAreNoReading() {
        QVERIFY(startSimulator({"--fault", "digits"}));
        const QString csv = dir.filePath("out.csv");
        const QString s1p = dir.filePath("out.s1p");
        const BatchRun r = sweep("Kenwood", "14.1", "14.2", {"--csv", csv, "--s1p", s1p});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.stdErr.contains("3 of 3 points had no reading"), r.stdErr.constData());
        QVERIFY2(!r.stdOut.contains("Minimum SWR"), r.stdOut.constData());
        // Nothing was measured, so no file that could pass for a result.
        QVERIFY(!QFile::exists(csv));
        QVERIFY(!QFile::exists(s1p));
    }

    // A K2 already on the air: brought to receive first, so its toggles key and unkey the
    // right way round, every point is measured, and it ends receiving.
    void k2KeyedAtStartEndsUnkeyed() {
        QVERIFY(startSimulator({"--radio-keyed-at-start", "--trace-radio"}));
        const QString csv = dir.filePath("out.csv");
        const BatchRun r = sweep("K2", "14.1", "14.2", {"--csv", csv});
        QVERIFY2(r.exitCode == 0, r.stdErr.constData());
        const auto points = CsvPoints(readFile(csv));
        QCOMPARE(points.size(), 3);
        for (const auto &fields : points)
            QVERIFY2(fields.size() == 9 && fields[8].toDouble() > 0, fields.join(',').constData());
        QVERIFY(std::fabs(LowestSwrFrequency(readFile(csv)) - 14.15) <= 0.05 + 1e-9);
        QCOMPARE(radioTransmitFlag(dir.filePath("ports/com2")), 0);
    }

    // The radio's port goes away after the second point (command 8, its unkey) or while the
    // third is keyed (command 11, its key). Keyed, the carrier cannot be confirmed off and the
    // run says so; the device named is the one the sweep opened, not what the link resolves to
    // once it has gone.
    void radioPortVanishes_data() {
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("keyed");
        QTest::newRow("between points") << QStringLiteral("8") << false;
        QTest::newRow("while keyed") << QStringLiteral("11") << true;
    }
    void radioPortVanishes() {
        QFETCH(QString, after);
        QFETCH(bool, keyed);
        const QByteArray announced = StartSimulator(
            sim, dir.path(), {"--no-dde", "--no-broker", "--radio-vanish-after", after});
        const qsizetype at = announced.indexOf("radio: ") + 7;
        const QByteArray device = announced.mid(at, announced.indexOf(' ', at) - at);
        QVERIFY2(device.startsWith("/dev/"), announced.constData());
        const QString csv = dir.filePath("out.csv");
        const BatchRun r = sweep("Kenwood", "14.0", "14.3", {"--csv", csv});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.stdErr.contains("The rig port Com02 (" + device + ") failed during the sweep"),
                 r.stdErr.constData());
        QVERIFY2(r.stdErr.contains("the sweep stopped after 2 of 7 points"), r.stdErr.constData());
        if (keyed)
            QVERIFY2(r.stdErr.contains("The radio may still be transmitting"),
                     r.stdErr.constData());
        const auto points = CsvPoints(readFile(csv));
        QCOMPARE(points.size(), 2);
        for (const auto &fields : points)
            QVERIFY2(fields.size() == 9 && fields[8].toDouble() > 0, fields.join(',').constData());
    }

    // Keys taken, no carrier: the sweep gives up after a few points and writes nothing.
    void radioThatNeverTransmits() {
        QVERIFY(startSimulator({"--radio-never-transmits"}));
        const QString csv = dir.filePath("out.csv");
        const BatchRun r = sweep("Kenwood", "14.0", "14.3", {"--csv", csv});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.stdErr.contains("The radio did not transmit"), r.stdErr.constData());
        QVERIFY(!r.stdOut.contains("Minimum SWR"));
        QVERIFY(!QFile::exists(csv));
    }

    // The meter goes away: the sweep ends with the meter's message, and the radio is not keyed
    // again once the meter is gone.
    void meterPortVanishes() {
        QVERIFY(startSimulator({"--meter-vanish-after", "3", "--trace-radio"}));
        const BatchRun r = sweep("Kenwood", "14.0", "14.3", {"--csv", dir.filePath("out.csv")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.stdErr.contains("The Tarvo Com port was lost"), r.stdErr.constData());
        const QList<QByteArray> lines = simulatorLines(sim);
        const qsizetype gone = lines.indexOf("meter: vanished after 3 commands");
        QVERIFY2(gone >= 0, lines.join('\n').constData());
        for (qsizetype i = gone + 1; i < lines.size(); ++i)
            QVERIFY2(!lines[i].startsWith("radio command: TX"), lines.join('\n').constData());
    }
};

QTEST_GUILESS_MAIN(TestSweepFaults)
#include "test_sweep_faults.moc"
