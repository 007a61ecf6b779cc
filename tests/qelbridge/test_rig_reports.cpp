// What the broker itself says of the parties' reports: PTTReport counts the writes of PTT, and
// RigControl says whether the party that reported the transceiver's state is still on the bus.
// When it leaves, its state no longer reads as live and PTT reads as unknown.

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QtTest>

#include "qelbridge/interface/qelbridge_client.h"
#include "qelbridge/interface/qelbridge_enums.h"
#include "rig_fixture.h"

using namespace qelbridge;

class TestRigReports : public QObject {
    Q_OBJECT
    RigFixture f; // the client: a connector, the rig and a receiver of its own

    // A party of its own that holds the shared rig, as a rig-control program does.
    QDBusConnection newParty() {
        QDBusConnection party = f.bus->openParty();
        rigOf(party, createConnector(party));
        return party;
    }

    // Closes the party's connection and waits until the bus says it is gone. The bus told the
    // broker before it answers that, so every later call to the broker sees the party gone.
    void leave(QDBusConnection &party) {
        const QString name = party.baseService();
        f.bus->closeParty(party);
        QTRY_VERIFY(!f.party.interface()->isServiceRegistered(name).value());
    }

private slots:
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    void pttReportCountsEveryWriteOfPtt_data();
    void pttReportCountsEveryWriteOfPtt();
    void rigControlFollowsTheLastReporter_data();
    void rigControlFollowsTheLastReporter();
    void reporterLeavingEndsItsReport();
    void clientReadsReportsThroughItsHandle();
};

void TestRigReports::pttReportCountsEveryWriteOfPtt_data() {
    QTest::addColumn<QString>("member"); // a property written, or a method called
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<uint>("countAfterTwo");
    QTest::newRow("PTT 1") << "PTT" << QVariant(1) << 2u;
    QTest::newRow("PTT 0, the start value") << "PTT" << QVariant(0) << 2u;
    QTest::newRow("Freq") << "Freq" << QVariant(14.2) << 0u;
    QTest::newRow("NewPTT written") << "NewPTT" << QVariant(1) << 0u;
    QTest::newRow("SetPTT, a request") << "SetPTT" << QVariant(1) << 0u;
    QTest::newRow("PTT of the wrong type") << "PTT" << QVariant(QStringLiteral("on")) << 0u;
}

void TestRigReports::pttReportCountsEveryWriteOfPtt() {
    QFETCH(QString, member);
    QFETCH(QVariant, value);
    QFETCH(uint, countAfterTwo);
    QDBusConnection reporter = newParty();
    for (int i = 0; i < 2; ++i) {
        if (member.startsWith("Set"))
            QCOMPARE(callRig(reporter, f.rig, member, {value}).type(), QDBusMessage::ReplyMessage);
        else
            setRigProperty(reporter, f.rig, member, value);
    }
    QCOMPARE(rigProperty(f.party, f.rig, "PTTReport"), QVariant(countAfterTwo));
    // Written is not read-only: nobody sets the broker's own reports.
    QCOMPARE(setRigProperty(reporter, f.rig, "PTTReport", 7u).errorName(),
             QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"));
    QCOMPARE(setRigProperty(reporter, f.rig, "RigControl", 1).errorName(),
             QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"));
}

void TestRigReports::rigControlFollowsTheLastReporter_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("rigControl");
    QTest::newRow("Freq") << "Freq" << QVariant(14.2) << 1;
    QTest::newRow("Mode") << "Mode" << QVariant(2) << 1;
    QTest::newRow("PTT") << "PTT" << QVariant(0) << 1;
    QTest::newRow("Transceiver") << "Transceiver" << QVariant(QStringLiteral("TS-2000")) << 1;
    // The logger's status and the data channel are not the transceiver's.
    QTest::newRow("Mirla") << "Mirla" << QVariant(1) << 0;
    QTest::newRow("MirlaWindow") << "MirlaWindow" << QVariant(2) << 0;
    QTest::newRow("sData") << "sData" << QVariant(QStringLiteral("x")) << 0;
    // A request is not a report.
    QTest::newRow("NewFreq") << "NewFreq" << QVariant(14.2) << 0;
}

void TestRigReports::rigControlFollowsTheLastReporter() {
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(int, rigControl);
    QCOMPARE(rigProperty(f.party, f.rig, "RigControl"), QVariant(0));
    QDBusConnection first = newParty();
    QCOMPARE(setRigProperty(first, f.rig, property, value).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(rigProperty(f.party, f.rig, "RigControl"), QVariant(rigControl));
    if (!rigControl)
        return;

    // A second reporter takes over; the first one leaving ends nothing.
    QDBusConnection second = newParty();
    QCOMPARE(setRigProperty(second, f.rig, "Freq", 7.05).type(), QDBusMessage::ReplyMessage);
    leave(first);
    // A client that leaves ends nothing either.
    QDBusConnection client = newParty();
    leave(client);
    QCOMPARE(rigProperty(f.party, f.rig, "RigControl"), QVariant(1));
    QCOMPARE(rigProperty(f.party, f.rig, "Freq"), QVariant(7.05));

    leave(second);
    QCOMPARE(rigProperty(f.party, f.rig, "RigControl"), QVariant(0));
}

void TestRigReports::reporterLeavingEndsItsReport() {
    QDBusConnection reporter = newParty();
    const QVariantMap report = {{"Freq", 14.2},
                                {"Mode", 2},
                                {"PTT", 1},
                                {"TXFreq", 14.25},
                                {"CallSign", "DL1ABC"},
                                {"Transceiver", "TS-2000"}};
    for (auto it = report.begin(); it != report.end(); ++it)
        QCOMPARE(setRigProperty(reporter, f.rig, it.key(), it.value()).type(),
                 QDBusMessage::ReplyMessage);
    // The logger's own status and the requests are not the reporter's.
    QDBusConnection logger = newParty();
    QCOMPARE(setRigProperty(logger, f.rig, "Mirla", 1).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(callRig(f.party, f.rig, "SetFreq", {21.1}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(rigProperty(f.party, f.rig, "RigControl"), QVariant(1));

    leave(reporter);
    QCOMPARE(rigProperty(f.party, f.rig, "RigControl"), QVariant(0));
    // Keyed or not, nobody can say now.
    QCOMPARE(rigProperty(f.party, f.rig, "PTT"), QVariant(kPttUnknown));
    QCOMPARE(rigProperty(f.party, f.rig, "Freq"), QVariant(0.0));
    QCOMPARE(rigProperty(f.party, f.rig, "Mode"), QVariant(0));
    QCOMPARE(rigProperty(f.party, f.rig, "TXFreq"), QVariant(0.0));
    QCOMPARE(rigProperty(f.party, f.rig, "CallSign"), QVariant(QString(12, ' ')));
    QCOMPARE(rigProperty(f.party, f.rig, "Transceiver"), QVariant(QString()));
    QCOMPARE(rigProperty(f.party, f.rig, "PTTReport"), QVariant(1u)); // a count, never reset
    QCOMPARE(rigProperty(f.party, f.rig, "Mirla"), QVariant(1));
    QCOMPARE(rigProperty(f.party, f.rig, "NewFreq"), QVariant(21.1));

    // A rig-control program that comes back reports afresh.
    QDBusConnection again = newParty();
    QCOMPARE(setRigProperty(again, f.rig, "PTT", 0).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(rigProperty(f.party, f.rig, "RigControl"), QVariant(1));
    QCOMPARE(rigProperty(f.party, f.rig, "PTT"), QVariant(0));
    QCOMPARE(rigProperty(f.party, f.rig, "PTTReport"), QVariant(2u));
}

void TestRigReports::clientReadsReportsThroughItsHandle() {
    QString error;
    auto connector = QelConnectorHandle::create(f.party, &error);
    QVERIFY2(connector, qPrintable(error));
    auto rig = connector->qelMan(&error);
    QVERIFY2(rig, qPrintable(error));
    auto before = rig->readPttReport(&error);
    QVERIFY2(before, qPrintable(error));
    QCOMPARE(before->count, 0u);
    QCOMPARE(before->rigControl, false);

    QDBusConnection reporter = newParty();
    QCOMPARE(setRigProperty(reporter, f.rig, "PTT", 1).type(), QDBusMessage::ReplyMessage);
    const auto after = rig->readPttReport(&error);
    QVERIFY2(after, qPrintable(error));
    QCOMPARE(after->count, 1u);
    QCOMPARE(after->ptt, int(qelPTTTX));
    QCOMPARE(after->rigControl, true);
    // The generated proxy reads them too.
    QCOMPARE((*rig)->pTTReport(), 1u);
    QCOMPARE((*rig)->rigControl(), 1);

    // A broker that is gone gives no reading rather than a made-up one.
    f.bus->stopDaemon();
    QVERIFY(!rig->readPttReport(&error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestRigReports)
#include "test_rig_reports.moc"
