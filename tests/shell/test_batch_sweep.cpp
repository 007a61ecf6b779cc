// Batch mode end to end: tarvoplot --sweep against the station simulator, and its failures.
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
            "2\r\nListIndex=0\r\n"
            "Sign=0\r\nSpline=0\r\nSample=0\r\nCTRL=" +
            controlProgram +
            "\r\nRigBaudRate=9600\r\nRigComPort=Com02\r\nBandEdgeCorrection=0\r\nVersion=0\r\n");
}

struct Run {
    int exitCode = -1;
    QByteArray stdErr;
};

Run runTarvoplot(const QStringList &args) {
    QProcess p;
    p.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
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

class TestBatchSweep : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QProcess sim;

private slots:
    void initTestCase() {
        sim.start(binary("stationsim"), {"--config-dir", dir.path()});
        QVERIFY(sim.waitForStarted());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += sim.readAllStandardOutput()).contains("radio:"), 10000);
    }
    void cleanupTestCase() {
        sim.terminate();
        sim.waitForFinished(5000);
    }

    void sweepFindsTheResonance() {
        writeConfig(dir.path(), "Kenwood");
        const QString csv = dir.filePath("sweep.csv");
        const QString image = dir.filePath("sweep.png");
        const Run r = runTarvoplot({"--sweep", "--csv", csv, "--image", image, "--start", "14.0",
                                    "--stop", "14.3", "--step", "50", "--config-dir", dir.path()});
        QVERIFY2(r.exitCode == 0, r.stdErr.constData());

        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
        QCOMPARE(lines[0], QByteArray("freq_mhz,z,phase,r,x,swr,rho,return_loss,power"));
        QCOMPARE(lines.size(), 8); // 14.0 to 14.3 in 50 kHz steps
        double bestFreq = 0, bestSwr = 1e9;
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].split(',');
            QCOMPARE(fields.size(), 9);
            QVERIFY(fields[8].toDouble() > 0); // measured with the carrier keyed
            if (fields[5].toDouble() < bestSwr) {
                bestSwr = fields[5].toDouble();
                bestFreq = fields[0].toDouble();
            }
        }
        // The simulated dipole is resonant at 14.15 MHz; the best point lies within one step.
        QVERIFY2(std::fabs(bestFreq - 14.15) <= 0.05 + 1e-9, qPrintable(QString::number(bestFreq)));
        QVERIFY(bestSwr < 1.5);
        QCOMPARE(QImage(image).isNull(), false);
        QVERIFY(!QFile::exists(dir.filePath("config.ini.tmp")));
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
        if (args.contains("--config-dir-override")) {
            configDir = other.path();
            args.removeAll("--config-dir-override");
        }
        writeConfig(configDir, controlProgram);
        QStringList full{"--sweep", "--config-dir", configDir, "--start", "14.1", "--stop", "14.1"};
        if (!args.removeAll("--no-csv"))
            full << "--csv" << other.filePath("out.csv");
        const Run r = runTarvoplot(full + args);
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.stdErr.contains(message), r.stdErr.constData());
        QVERIFY(!QFile::exists(other.filePath("out.csv")));
    }
};

QTEST_GUILESS_MAIN(TestBatchSweep)
#include "test_batch_sweep.moc"
