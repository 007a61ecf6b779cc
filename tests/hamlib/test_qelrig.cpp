// qelrig as the broker's rig-control party in front of a real rigctld, which drives the
// simulator's radio as a TS-2000: a "QEL" batch sweep through the activated broker tunes and
// keys the radio as the other paths do; SIGTERM unkeys and exits 0; a rigctld that dies
// mid-sweep leaves the station unkeyed and qelrig says so.
#include "qelbridge/interface/qelbridge_client.h"
#include "qelbridge/interface/qelbridge_enums.h"
#include "support/batch_run.h"
#include "support/private_bus.h"
#include "support/rigctld_process.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QList<qint64> SweepHertz = {14050000, 14100000, 14150000, 14200000, 14250000};

// Reads the process's standard output until `text` has come (or 20 s passed).
QByteArray waitForOutput(QProcess &p, const QByteArray &text, QByteArray *seen) {
    QDeadlineTimer deadline(20000);
    while (!seen->contains(text) && !deadline.hasExpired())
        if (p.waitForReadyRead(200))
            *seen += p.readAllStandardOutput();
    return *seen;
}

} // namespace

class TestQelrig : public QObject {
    Q_OBJECT
private:
    PrivateBus bus;
    QTemporaryDir dir;
    QProcess sim;
    QByteArray simOutput; // everything the simulator printed so far
    QString radioDevice;
    RigctldProcess rigctld;
    QProcess qelrig;

    void startQelrig() {
        qelrig.start(BinaryPath("qelrig"), {"--rig-model", "2", "--rig-port", rigctld.endpoint()});
        QByteArray out;
        waitForOutput(qelrig, "qelrig: joined the broker", &out);
        QVERIFY2(out.contains("qelrig: joined the broker"),
                 (out + qelrig.readAllStandardError()).constData());
    }

    QByteArrayList commandsSoFar() {
        simOutput += DrainOutput(sim, 100);
        return RadioCommands(simOutput);
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(bus.start(&error), qPrintable(error));
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
        simOutput =
            StartSimulator(sim, dir.path(), {"--no-dde", "--no-broker", "--trace-radio"}, "radio:");
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("radio: (\\S+) ->"))
                                              .match(QString::fromLatin1(simOutput));
        QVERIFY2(m.hasMatch(), simOutput.constData());
        radioDevice = m.captured(1);
        QVERIFY2(rigctld.start(2014, radioDevice, &error), qPrintable(error));
        startQelrig();
    }
    void cleanupTestCase() {
        qelrig.terminate();
        qelrig.waitForFinished(10000);
        StopSimulator(sim);
    }

    void brokerSweepTunesAndKeysTheRadio() {
        commandsSoFar();
        const qsizetype before = RadioCommands(simOutput).size();
        QVERIFY(WriteBatchConfig(dir.path(), "QEL", "2")); // FSK: the radio starts in CW
        const QString csv = dir.filePath("qel.csv");
        const BatchRun r = RunTarvoplot({"--sweep", "--csv", csv, "--start", "14.05", "--stop",
                                         "14.25", "--step", "50", "--config-dir", dir.path()});
        QVERIFY2(r.exitCode == 0, r.stdErr.constData());
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray points = f.readAll();
        QCOMPARE(CsvPoints(points).size(), SweepHertz.size());
        for (const auto &fields : CsvPoints(points))
            QVERIFY2(fields[8].toDouble() > 0, points.constData());
        QCOMPARE(LowestSwrFrequency(points), 14.15);
        const QString wrong = CheckPointCycles(commandsSoFar().mid(before), SweepHertz, "MD6");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void sigtermUnkeysAndExitsZero() {
        QDBusConnection party = bus.openParty();
        auto connector = qelbridge::QelConnectorHandle::create(party);
        QVERIFY(connector);
        auto rig = connector->qelMan();
        QVERIFY(rig);
        commandsSoFar();
        const qsizetype before = RadioCommands(simOutput).size();
        QDBusPendingReply<> keyed = rig->rig().SetPTT(qelbridge::qelPTTTX);
        keyed.waitForFinished();
        QVERIFY(!keyed.isError());
        QTRY_VERIFY_WITH_TIMEOUT(commandsSoFar().mid(before).contains("TX"), 10000);
        qelrig.terminate();
        QVERIFY(qelrig.waitForFinished(15000));
        QCOMPARE(qelrig.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qelrig.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(commandsSoFar().mid(before), (QByteArrayList{"TX", "RX"}), 10000);
        rig.reset();
        connector.reset();
        bus.closeParty(party);
        startQelrig(); // for the next test
    }

    void rigctldDyingMidSweepLeavesTheStationUnkeyed() {
        commandsSoFar();
        const qsizetype before = RadioCommands(simOutput).size();
        QVERIFY(WriteBatchConfig(dir.path(), "QEL", "0"));
        QProcess sweep;
        sweep.start(BinaryPath("tarvoplot"),
                    {"--sweep", "--csv", dir.filePath("killed.csv"), "--start", "14.0", "--stop",
                     "14.35", "--step", "50", "--config-dir", dir.path()});
        // Two points measured, the third on its way: then rigctld goes.
        QTRY_VERIFY_WITH_TIMEOUT(commandsSoFar().mid(before).count("RX") >= 2, 60000);
        rigctld.kill();
        const qsizetype atKill = RadioCommands(simOutput).size();
        QVERIFY(sweep.waitForFinished(120000));
        QCOMPARE(sweep.exitStatus(), QProcess::NormalExit);
        // The key that never reached the radio ends the sweep with its message.
        const QByteArray sweepSaid = sweep.readAllStandardError();
        QCOMPARE(sweep.exitCode(), 1);
        QVERIFY2(sweepSaid.contains("the rig-control program did not key the radio"),
                 sweepSaid.constData());
        const QByteArrayList after = commandsSoFar().mid(atKill);
        QVERIFY2(!after.contains("TX"), after.join(' ').constData());
        const QByteArrayList all = commandsSoFar().mid(before);
        QCOMPARE(all.lastIndexOf("RX") > all.lastIndexOf("TX"), true); // unkeyed at the end
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (said += qelrig.readAllStandardError()).contains("stopped answering"), said.constData(),
            10000);
        QVERIFY(qelrig.state() == QProcess::Running); // it goes on, retrying
    }
};

QTEST_GUILESS_MAIN(TestQelrig)
#include "test_qelrig.moc"
