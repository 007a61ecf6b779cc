// qelrig as the broker's rig-control party in front of a real rigctld, which drives the
// simulator's radio as a TS-2000: a "QEL" batch sweep through the activated broker tunes and
// keys the radio as the other paths do; SIGTERM unkeys and exits 0; a broker that goes leaves
// the radio unkeyed and qelrig joins the next one; a key switched at the radio is reported even
// when rigctld would answer from its cache; a stalled qelrig that resumes gets the unkey it
// missed; a rigctld that dies mid-sweep leaves the station unkeyed, qelrig says so and reports
// PTT as unknown, never as receive; a rigctld without a PTT type is named as such.
#include "qelbridge/interface/qelbridge_client.h"
#include "qelbridge/interface/qelbridge_enums.h"
#include "support/batch_run.h"
#include "support/broker_calls.h"
#include "support/private_bus.h"
#include "support/rigctld_process.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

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

// Sends one command of rigctld's own protocol on a connection of its own; its answer.
QByteArray askRigctld(const QString &endpoint, const QByteArray &command) {
    QTcpSocket socket;
    socket.connectToHost(endpoint.section(':', 0, 0), endpoint.section(':', 1).toUShort());
    if (!socket.waitForConnected(3000))
        return {};
    socket.write(command + "\n");
    QByteArray answer;
    QDeadlineTimer deadline(3000);
    while (!answer.contains('\n') && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    return answer.trimmed();
}

bool succeeded(QDBusPendingReply<> reply) {
    reply.waitForFinished();
    return !reply.isError();
}

// A connector and the rig object of the broker running now, for one test.
struct Client {
    QDBusConnection bus{QString()};
    std::unique_ptr<qelbridge::QelConnectorHandle> connector;
    std::unique_ptr<qelbridge::QelManHandle> rig;
};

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

    void joinAsClient(Client &client) {
        client.bus = bus.openParty();
        client.connector = qelbridge::QelConnectorHandle::create(client.bus);
        QVERIFY(client.connector);
        client.rig = client.connector->qelMan();
        QVERIFY(client.rig);
    }
    void leave(Client &client) {
        client.rig.reset();
        client.connector.reset();
        bus.closeParty(client.bus);
    }
    int rigPtt(Client &client) {
        const auto report = client.rig->readPttReport();
        return report ? report->ptt : -100;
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

    void brokerGoingUnkeysAndQelrigJoinsTheNext() {
        Client client;
        joinAsClient(client);
        commandsSoFar();
        const qsizetype before = RadioCommands(simOutput).size();
        QVERIFY(succeeded(client.rig->rig().SetPTT(qelbridge::qelPTTTX)));
        QTRY_VERIFY_WITH_TIMEOUT(commandsSoFar().mid(before).contains("TX"), 10000);

        // The broker dies with the radio keyed: nobody is left to ask for the unkey.
        const qint64 broker = bus.brokerPid();
        QVERIFY(broker > 0);
        QElapsedTimer sinceKill;
        ::kill(static_cast<pid_t>(broker), SIGKILL);
        sinceKill.start();
        QTRY_COMPARE_WITH_TIMEOUT(commandsSoFar().mid(before), (QByteArrayList{"TX", "RX"}), 10000);
        qInfo("unkeyed %lld ms after the broker was killed", sinceKill.elapsed());
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (said += qelrig.readAllStandardError()).contains("broker has gone"), said.constData(),
            10000);
        leave(client);

        // The next client starts a broker; qelrig joins it and keys the radio for it.
        joinAsClient(client);
        QTRY_VERIFY_WITH_TIMEOUT(
            client.rig->readPttReport().value_or(qelbridge::PttReport{}).rigControl, 10000);
        QVERIFY(succeeded(client.rig->rig().SetPTT(qelbridge::qelPTTTX)));
        QCOMPARE(rigPtt(client), int(qelbridge::qelPTTTX));
        QVERIFY(succeeded(client.rig->rig().SetPTT(qelbridge::qelPTTRX)));
        QCOMPARE(rigPtt(client), int(qelbridge::qelPTTRX));
        QCOMPARE(commandsSoFar().mid(before), (QByteArrayList{"TX", "RX", "TX", "RX"}));
        leave(client);
    }

    void keySwitchedAtTheRadioIsReportedDespiteRigctldsCache() {
        // rigctld would answer a minute from its cache; qelrig must not let it.
        QCOMPARE(askRigctld(rigctld.endpoint(), "\\set_cache 60000"), QByteArray("RPRT 0"));
        qelrig.terminate();
        QVERIFY(qelrig.waitForFinished(15000));
        startQelrig();
        Client client;
        joinAsClient(client);
        QTRY_COMPARE_WITH_TIMEOUT(rigPtt(client), int(qelbridge::qelPTTRX), 10000);

        // Keyed and unkeyed at the radio: neither rigctld nor Hamlib hears of it.
        for (const auto &[command, ptt] : {std::pair{QByteArray("w TX;"), int(qelbridge::qelPTTTX)},
                                           {"w RX;", qelbridge::qelPTTRX}}) {
            QElapsedTimer sinceSwitch;
            askRigctld(rigctld.endpoint(), command);
            sinceSwitch.start();
            QTRY_COMPARE_WITH_TIMEOUT(rigPtt(client), ptt, 5000);
            qInfo("%s reported after %lld ms", command.constData(), sinceSwitch.elapsed());
        }
        leave(client);
    }

    void stalledQelrigUnkeysWhenItResumes() {
        Client client;
        joinAsClient(client);
        commandsSoFar();
        const qsizetype before = RadioCommands(simOutput).size();
        QVERIFY(succeeded(client.rig->rig().SetPTT(qelbridge::qelPTTTX)));
        QCOMPARE(commandsSoFar().mid(before), QByteArrayList{"TX"});

        // qelrig stalls; the broker gives up on it for the tune and skips it for the unkey.
        ::kill(static_cast<pid_t>(qelrig.processId()), SIGSTOP);
        QVERIFY(succeeded(client.rig->rig().SetFreq(14.1)));
        QVERIFY(succeeded(client.rig->rig().SetPTT(qelbridge::qelPTTRX)));
        ::kill(static_cast<pid_t>(qelrig.processId()), SIGCONT);

        // Once it answers again, the unkey it missed reaches it and the radio.
        QTRY_COMPARE_WITH_TIMEOUT(commandsSoFar().mid(before),
                                  (QByteArrayList{"TX", "FA00014100000", "RX"}), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rigPtt(client), int(qelbridge::qelPTTRX), 5000);
        leave(client);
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

        // Keyed or not, a radio it cannot reach is never reported as receiving.
        Client client;
        joinAsClient(client);
        QCOMPARE(rigPtt(client), int(qelbridge::kPttUnknown));
        QVERIFY(succeeded(client.rig->rig().SetPTT(qelbridge::qelPTTRX)));
        const auto report = client.rig->readPttReport();
        QVERIFY(report && report->rigControl);
        QCOMPARE(report->ptt, int(qelbridge::kPttUnknown));
        leave(client);
    }

    void rigctldWithoutPttTypeIsNamed() {
        // Hamlib's dummy radio behind a rigctld told to use no PTT at all.
        QProcess noPtt;
        const quint16 port = FreeLoopbackPort();
        noPtt.start(QStringLiteral("rigctld"),
                    {"-m", "1", "-P", "NONE", "-T", "127.0.0.1", "-t", QString::number(port)});
        const QString endpoint = QStringLiteral("127.0.0.1:%1").arg(port);
        QTRY_VERIFY_WITH_TIMEOUT(!askRigctld(endpoint, "f").isEmpty(), 10000);
        QProcess second;
        second.start(BinaryPath("qelrig"), {"--rig-model", "2", "--rig-port", endpoint});
        QByteArray out;
        waitForOutput(second, "qelrig: joined the broker", &out);
        QVERIFY(out.contains("joined"));
        Client client;
        joinAsClient(client);
        for (int ptt : {qelbridge::qelPTTTX, qelbridge::qelPTTRX, qelbridge::qelPTTTX})
            QVERIFY(succeeded(client.rig->rig().SetPTT(ptt)));
        QVERIFY(succeeded(client.rig->rig().SetPTT(qelbridge::qelPTTRX)));
        leave(client);
        second.terminate();
        QVERIFY(second.waitForFinished(15000));
        const QByteArray said = second.readAllStandardError();
        QVERIFY2(!said.contains("stopped answering"), said.constData());
        QCOMPARE(said.count("rigctld has no PTT type: start it with -P RIG (or the type your "
                            "radio uses)"),
                 1);
        noPtt.kill();
        noPtt.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestQelrig)
#include "test_qelrig.moc"
