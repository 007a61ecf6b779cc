// Batch sweeps through Commander and HRD against the station simulator on a private session
// bus: the same antenna measured through them and through the radio port gives the same data.
#include "private_session_bus.h"
#include "support/batch_run.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestDdeBatch : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QProcess sim;
    QByteArray announced;

private slots:
    void initTestCase() {
        announced = StartSimulator(sim, dir.path());
        QVERIFY2(announced.contains("commander: org.dde.CI_V_Commander /DDEServer\n"),
                 announced.constData());
        QVERIFY2(announced.contains("hrd: org.dde.HRD_RADIO_000 /HRD_CAT\n"),
                 announced.constData());
    }
    void cleanupTestCase() { StopSimulator(sim); }

    void everyPathMeasuresTheSameAntenna() {
        const QByteArray radio = SweepThroughPath(dir.path(), "Kenwood");
        const QByteArray commander = SweepThroughPath(dir.path(), "DXLabs");
        const QByteArray hrd = SweepThroughPath(dir.path(), "HRD");

        const auto points = CsvPoints(radio);
        QCOMPARE(points.size(), 5); // 14.05 to 14.25 in 50 kHz steps
        for (const auto &fields : points)
            QVERIFY(fields[8].toDouble() > 0);      // measured with the carrier keyed
        QCOMPARE(LowestSwrFrequency(radio), 14.15); // the simulated dipole's resonance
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
        const QByteArray out = StartSimulator(quiet, other.path(), {"--no-dde"});
        QVERIFY2(out.contains("radio:") && !out.contains("commander:") && !out.contains("hrd:"),
                 out.constData());
        // Our own simulator's servers are on the bus too, so stop them from answering: the
        // quiet one is the only station here, and the DDE programs are not running.
        StopSimulator(sim);
        QVERIFY(WriteBatchConfig(other.path(), controlProgram));
        const QString csv = other.filePath("out.csv");
        const BatchRun r = RunTarvoplot({"--sweep", "--csv", csv, "--start", "14.1", "--stop",
                                         "14.1", "--config-dir", other.path()});
        StopSimulator(quiet);
        announced = StartSimulator(sim, dir.path());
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
        const QByteArray out = StartSimulator(lonely, other.path());
        StopSimulator(lonely);
        QVERIFY2(out.contains("meter:") && out.contains("radio:"), out.constData());
        QVERIFY2(out.contains("dde: no D-Bus session bus"), out.constData());
        QCOMPARE(lonely.exitCode(), 0);
    }

    void secondSimulatorLeavesTheNamesToTheFirst() {
        QTemporaryDir other;
        QProcess second;
        const QByteArray out = StartSimulator(second, other.path());
        const QByteArray err = second.readAllStandardError();
        StopSimulator(second);
        QVERIFY2(out.contains("radio:") && !out.contains("commander:"), out.constData());
        QVERIFY2(err.contains("org.dde.CI_V_Commander is already taken"), err.constData());
        QVERIFY2(err.contains("org.dde.HRD_RADIO_000 is already taken"), err.constData());
    }
};

DDE_TEST_MAIN(TestDdeBatch)
#include "test_dde_batch.moc"
