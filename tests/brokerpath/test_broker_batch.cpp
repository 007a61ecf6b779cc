// A batch sweep through the broker against the station simulator, which has joined the broker
// as the rig-control party: the same antenna as through the radio port, the same data.
#include "support/private_bus.h"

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

} // namespace

class TestBrokerBatch : public QObject {
    Q_OBJECT
private:
    PrivateBus bus;
    QTemporaryDir dir;
    QProcess sim;

    QByteArray sweepThrough(const QByteArray &controlProgram) {
        writeConfig(dir.path(), controlProgram);
        const QString csv = dir.filePath(QString::fromLatin1(controlProgram) + ".csv");
        QProcess p;
        p.start(binary("tarvoplot"), {"--sweep", "--csv", csv, "--start", "14.05", "--stop",
                                      "14.25", "--step", "50", "--config-dir", dir.path()});
        if (!p.waitForFinished(240000) || p.exitCode() != 0)
            qWarning("%s: %s", controlProgram.constData(), p.readAllStandardError().constData());
        QFile f(csv);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        // Every process started from here finds the broker on this bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
        sim.start(binary("stationsim"), {"--config-dir", dir.path(), "--no-dde"});
        QVERIFY(sim.waitForStarted());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += sim.readAllStandardOutput()).contains("broker: joined"),
                                 20000);
    }
    void cleanupTestCase() {
        sim.terminate();
        sim.waitForFinished(5000);
    }

    void brokerAndRadioMeasureTheSameAntenna() {
        const QByteArray broker = sweepThrough("QEL");
        const QByteArray radio = sweepThrough("Kenwood");
        const QList<QByteArray> lines = broker.trimmed().split('\n');
        QCOMPARE(lines.size(), 6); // a header and 14.05 to 14.25 in 50 kHz steps
        double bestFreq = 0, bestSwr = 1e9;
        for (int i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].split(',');
            QVERIFY(fields[8].toDouble() > 0); // keyed through the broker
            if (fields[5].toDouble() < bestSwr) {
                bestSwr = fields[5].toDouble();
                bestFreq = fields[0].toDouble();
            }
        }
        QCOMPARE(bestFreq, 14.15); // the simulated dipole's resonance
        QCOMPARE(broker, radio);
    }
};

QTEST_GUILESS_MAIN(TestBrokerBatch)
#include "test_broker_batch.moc"
