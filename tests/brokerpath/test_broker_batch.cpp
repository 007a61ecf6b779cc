// A batch sweep through the broker against the station simulator, which has joined the broker
// as the rig-control party: the same antenna as through the radio port, the same data.
#include "support/batch_run.h"
#include "support/private_bus.h"

#include <QTemporaryDir>
#include <QtTest>

class TestBrokerBatch : public QObject {
    Q_OBJECT
private:
    PrivateBus bus;
    QTemporaryDir dir;
    QProcess sim;

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        // Every process started from here finds the broker on this bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
        const QByteArray out = StartSimulator(sim, dir.path(), {"--no-dde"}, "broker: joined");
        QVERIFY2(out.contains("broker: joined"), out.constData());
    }
    void cleanupTestCase() { StopSimulator(sim); }

    void brokerAndRadioMeasureTheSameAntenna() {
        const QByteArray broker = SweepThroughPath(dir.path(), "QEL");
        const QByteArray radio = SweepThroughPath(dir.path(), "Kenwood");
        const auto points = CsvPoints(broker);
        QCOMPARE(points.size(), 5); // 14.05 to 14.25 in 50 kHz steps
        for (const auto &fields : points)
            QVERIFY(fields[8].toDouble() > 0);       // keyed through the broker
        QCOMPARE(LowestSwrFrequency(broker), 14.15); // the simulated dipole's resonance
        QCOMPARE(broker, radio);
    }
};

QTEST_GUILESS_MAIN(TestBrokerBatch)
#include "test_broker_batch.moc"
