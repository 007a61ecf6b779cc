// tarvoplot as a process: batch mode end to end against the station simulator, its failures,
// and what it does without a display.
#include "support/batch_run.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class TestBatchSweep : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QProcess sim;

private slots:
    void initTestCase() { QVERIFY(StartSimulator(sim, dir.path()).contains("radio:")); }
    void cleanupTestCase() { StopSimulator(sim); }

    void sweepFindsTheResonance() {
        QVERIFY(WriteBatchConfig(dir.path(), "Kenwood"));
        const QString csv = dir.filePath("sweep.csv");
        const QString image = dir.filePath("sweep.png");
        const BatchRun r =
            RunTarvoplot({"--sweep", "--csv", csv, "--image", image, "--start", "14.0", "--stop",
                          "14.3", "--step", "50", "--config-dir", dir.path()});
        QVERIFY2(r.exitCode == 0, r.stdErr.constData());

        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.startsWith("freq_mhz,z,phase,r,x,swr,rho,return_loss,power\n"));
        const auto points = CsvPoints(text);
        QCOMPARE(points.size(), 7); // 14.0 to 14.3 in 50 kHz steps
        for (const auto &fields : points) {
            QCOMPARE(fields.size(), 9);
            QVERIFY(fields[8].toDouble() > 0); // measured with the carrier keyed
        }
        // The simulated dipole is resonant at 14.15 MHz; the best point lies within one step.
        const double best = LowestSwrFrequency(text);
        QVERIFY2(std::fabs(best - 14.15) <= 0.05 + 1e-9, qPrintable(QString::number(best)));
        QCOMPARE(QImage(image).isNull(), false);
    }

    void withoutADisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("help") << QStringList{"--help"} << 0 << QByteArray("Usage: tarvoplot");
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("tarvoplot 1.0.1");
        QTest::newRow("the window") << QStringList{} << 1 << QByteArray("no display");
    }
    void withoutADisplay() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.start(BinaryPath("tarvoplot"), args + QStringList{"--config-dir", dir.path()});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit); // a message, never an abort
        QCOMPARE(p.exitCode(), exitCode);
        const QByteArray said = p.readAllStandardOutput() + p.readAllStandardError();
        QVERIFY2(said.contains(output), said.constData());
    }

    void failures_data() {
        QTest::addColumn<QByteArray>("controlProgram");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no control path")
            << QByteArray("Ctrl") << QStringList{} << QByteArray("names no control path");
        QTest::newRow("meter port missing")
            << QByteArray("Kenwood") << QStringList{"--config-dir-override"}
            << QByteArray("Tarvo Com port not available. Check Com Port setting.");
        QTest::newRow("image format")
            << QByteArray("Kenwood") << QStringList{"--image", "chart.gif"}
            << QByteArray("--image");
        QTest::newRow("csv missing")
            << QByteArray("Kenwood") << QStringList{"--no-csv"} << QByteArray("--csv");
    }
    void failures() {
        QFETCH(QByteArray, controlProgram);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        QTemporaryDir other; // a folder without the simulator's links
        QString configDir = dir.path();
        if (args.removeAll("--config-dir-override")) {
            configDir = other.path();
            // A meter link to nothing: without any link, port 1 would be /dev/ttyS0, which
            // some machines have.
            QVERIFY(QDir().mkpath(other.filePath("ports")));
            QVERIFY(QFile::link(other.filePath("no-such-device"), other.filePath("ports/com1")));
        }
        QVERIFY(WriteBatchConfig(configDir, controlProgram));
        QStringList full{"--sweep", "--config-dir", configDir, "--start", "14.1", "--stop", "14.1"};
        if (!args.removeAll("--no-csv"))
            full << "--csv" << other.filePath("out.csv");
        const BatchRun r = RunTarvoplot(full + args);
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.stdErr.contains(message), r.stdErr.constData());
        QVERIFY(!QFile::exists(other.filePath("out.csv")));
    }
};

QTEST_GUILESS_MAIN(TestBatchSweep)
#include "test_batch_sweep.moc"
