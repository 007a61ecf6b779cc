// Batch sweeps through Commander and HRD against the station simulator on a private session
// bus: the same antenna measured through them and through the radio port gives the same data.
#include "private_session_bus.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString binary(const char *name) {
    return qEnvironmentVariable("TARVO_BIN_DIR") + u'/' + QLatin1String(name);
}

void writeConfig(const QString &dir, const QByteArray &controlProgram) {
    QFile f(dir + QStringLiteral("/config.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("ComPort=1\r\nHeight=8780\r\nmnuNormal=True\r\nmnuDiag=False\r\nListIndex="
            "2\r\nListIndex=0\r\nSign=0\r\nSpline=0\r\nSample=0\r\nCTRL=" +
            controlProgram +
            "\r\nRigBaudRate=9600\r\nRigComPort=Com02\r\nBandEdgeCorrection=0\r\nVersion=0\r\n");
}

// Starts the simulator in dir and waits for its announcement lines; returns them.
QByteArray startSimulator(QProcess &sim, const QString &dir, const QStringList &extra = {}) {
    sim.start(binary("stationsim"), QStringList{"--config-dir", dir} + extra);
    if (!sim.waitForStarted())
        return {};
    QByteArray out;
    QDeadlineTimer deadline(20000);
    while (!out.contains("radio:") && !deadline.hasExpired())
        if (sim.waitForReadyRead(200))
            out += sim.readAllStandardOutput();
    // The lines after the radio's come in the same write.
    QTest::qWait(50);
    return out + sim.readAllStandardOutput();
}

void stopSimulator(QProcess &sim) {
    sim.terminate();
    if (!sim.waitForFinished(5000))
        sim.kill();
}

struct Run {
    int exitCode = -1;
    QByteArray stdErr;
};

Run runTarvoplot(const QStringList &args) {
    QProcess p;
    p.start(binary("tarvoplot"), args);
    Run r;
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.stdErr = p.readAllStandardError();
    return r;
}

} // namespace

class TestDdeBatch : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QProcess sim;
    QByteArray announced;

    QByteArray sweepThrough(const QByteArray &controlProgram) {
        writeConfig(dir.path(), controlProgram);
        const QString csv = dir.filePath(QString::fromLatin1(controlProgram) + ".csv");
        const Run r = runTarvoplot({"--sweep", "--csv", csv, "--start", "14.05", "--stop", "14.25",
                                    "--step", "50", "--config-dir", dir.path()});
        if (r.exitCode != 0)
            qWarning("%s: %s", controlProgram.constData(), r.stdErr.constData());
        QFile f(csv);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        announced = startSimulator(sim, dir.path());
        QVERIFY2(announced.contains("commander: org.dde.CI_V_Commander /DDEServer\n"),
                 announced.constData());
        QVERIFY2(announced.contains("hrd: org.dde.HRD_RADIO_000 /HRD_CAT\n"),
                 announced.constData());
    }
    void cleanupTestCase() { stopSimulator(sim); }

    void everyPathMeasuresTheSameAntenna() {
        const QByteArray radio = sweepThrough("Kenwood");
        const QByteArray commander = sweepThrough("DXLabs");
        const QByteArray hrd = sweepThrough("HRD");

        const QList<QByteArray> lines = radio.trimmed().split('\n');
        QCOMPARE(lines.size(), 6); // a header and 14.05 to 14.25 in 50 kHz steps
        double bestFreq = 0, bestSwr = 1e9;
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].split(',');
            QVERIFY(fields[8].toDouble() > 0); // measured with the carrier keyed
            if (fields[5].toDouble() < bestSwr) {
                bestSwr = fields[5].toDouble();
                bestFreq = fields[0].toDouble();
            }
        }
        QCOMPARE(bestFreq, 14.15); // the simulated dipole's resonance
        QCOMPARE(commander, radio);
        QCOMPARE(hrd, radio);
    }

    void missingServerEndsTheBatchWithItsMessage_data() {
        QTest::addColumn<QByteArray>("controlProgram");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("Commander") << QByteArray("DXLabs") << QByteArray("Commander not running.");
        QTest::newRow("HRD") << QByteArray("HRD") << QByteArray("HRD not running.");
    }
    void missingServerEndsTheBatchWithItsMessage() {
        QFETCH(QByteArray, controlProgram);
        QFETCH(QByteArray, message);
        QTemporaryDir other;
        QProcess quiet; // a simulator on other ports whose DDE servers are off
        const QByteArray out = startSimulator(quiet, other.path(), {"--no-dde"});
        QVERIFY2(out.contains("radio:") && !out.contains("commander:") && !out.contains("hrd:"),
                 out.constData());
        // Our own simulator's servers are on the bus too, so stop them from answering: the
        // quiet one is the only station here, and the DDE programs are not running.
        stopSimulator(sim);
        writeConfig(other.path(), controlProgram);
        const QString csv = other.filePath("out.csv");
        const Run r = runTarvoplot({"--sweep", "--csv", csv, "--start", "14.1", "--stop", "14.1",
                                    "--config-dir", other.path()});
        stopSimulator(quiet);
        announced = startSimulator(sim, dir.path());
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.stdErr.contains(message), r.stdErr.constData());
        QVERIFY(!QFile::exists(csv));
    }

    void simulatorWithoutABusGoesOnWithItsPorts() {
        QTemporaryDir other;
        QProcess lonely;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + other.filePath("no-bus"));
        lonely.setProcessEnvironment(env);
        const QByteArray out = startSimulator(lonely, other.path());
        stopSimulator(lonely);
        QVERIFY2(out.contains("meter:") && out.contains("radio:"), out.constData());
        QVERIFY2(out.contains("dde: no D-Bus session bus"), out.constData());
        QCOMPARE(lonely.exitCode(), 0);
    }

    void secondSimulatorLeavesTheNamesToTheFirst() {
        QTemporaryDir other;
        QProcess second;
        const QByteArray out = startSimulator(second, other.path());
        const QByteArray err = second.readAllStandardError();
        stopSimulator(second);
        QVERIFY2(out.contains("radio:") && !out.contains("commander:"), out.constData());
        QVERIFY2(err.contains("org.dde.CI_V_Commander is already taken"), err.constData());
        QVERIFY2(err.contains("org.dde.HRD_RADIO_000 is already taken"), err.constData());
    }
};

DDE_TEST_MAIN(TestDdeBatch)
#include "test_dde_batch.moc"
