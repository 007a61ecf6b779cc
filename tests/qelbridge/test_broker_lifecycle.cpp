// The broker's lifecycle on a private bus with real activation: one rig object shared by all
// connectors, release of connectors and rig objects, the settings write on every connector
// release, the connector limit, and the end of the process.

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <QtTest>

#include <csignal>

#include <memory>
#include <sys/resource.h>
#include <vector>

#include "qelbridge/interface/qelbridge_client.h"
#include "qelbridge/interface/qelbridge_names.h"
#include "support/broker_calls.h"
#include "support/private_bus.h"

using namespace qelbridge;

namespace {

// The path prefix picks the interface, so one helper releases both kinds of object: a path that
// does not start with kRigPathPrefix is taken for a connector. The reply comes back unexamined,
// and callers check its type or error name themselves.
QDBusMessage release(const QDBusConnection &bus, const QString &path) {
    const bool isRig = path.startsWith(QString::fromLatin1(kRigPathPrefix));
    return callBroker(bus, path, isRig ? kRigInterface : kConnectorInterface,
                      QStringLiteral("Release"));
}

// A missing file and a missing Setup/OLE key both come out as an empty string, so an empty result
// means that no write has been seen yet.
QString oleValue(const QString &file) {
    if (!QFile::exists(file))
        return {};
    return QSettings(file, QSettings::IniFormat).value("Setup/OLE").toString();
}

} // namespace

// Each test gets a bus of its own from init(), and with it a broker with no connectors and an
// empty settings folder. QtTest runs init() and cleanup() around each data row too, so no count,
// hold or written value carries over from one row to the next.
class TestBrokerLifecycle : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateBus> m_bus;

    void startBus() {
        QString error;
        QVERIFY2(m_bus->start(&error), qPrintable(error));
    }

private slots:
    // Builds the bus without starting it. Tests call startBus() themselves, which leaves them time
    // to prepare the temporary folders before a broker can be activated.
    void init() { m_bus = std::make_unique<PrivateBus>(); }
    void cleanup() { m_bus.reset(); }

    void twoPartiesShareOneRigObject();
    void releasingOneOfTwoConnectorsKeepsTheRigObject();
    void releasingTheLastConnectorDetachesTheRigObject();
    void everyConnectorReleaseWritesOle();
    void failingSettingsWriteChangesNothingElse();
    void badReleaseIsAnErrorReply_data();
    void badReleaseIsAnErrorReply();
    void connectorCountOverflowsAt32767();
    void processEndsWhenNothingIsHeld();
    void processEndsAfterItsLastClientIsKilled();
    void unusedBrokerLeaves();
    void processEndsWithItsBus();
    void connectorsAskedForAsTheBrokerEndsAreAllCreated();
    void selfRegistrationInstallsAndRemovesServiceFile();
    void selfRegistrationOnAFullDiskKeepsTheOldFile();
};

void TestBrokerLifecycle::twoPartiesShareOneRigObject() {
    startBus();
    // Two connections from this one process have two unique names, so the broker sees two separate
    // parties.
    QDBusConnection a = m_bus->openParty(), b = m_bus->openParty();
    const QString rigA = rigOf(a, createConnector(a));
    const QString rigB = rigOf(b, createConnector(b));
    QVERIFY(!rigA.isEmpty());
    QCOMPARE(rigB, rigA);

    // The value goes in through one party and is read through the other; equal paths alone would
    // not show that the state behind them is shared.
    QCOMPARE(setRigProperty(a, rigA, "Freq", 14.2).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(rigProperty(b, rigB, "Freq"), QVariant(14.2));
    QCOMPARE(callRig(b, rigB, "SetCallSign", {QStringLiteral("DL1ABC")}).type(),
             QDBusMessage::ReplyMessage);
    // Call signs are padded with blanks to 12 characters: the 6 of "DL1ABC" are followed by 6
    // spaces.
    QCOMPARE(rigProperty(a, rigA, "NewCallSign"), QVariant("DL1ABC      "));
}

void TestBrokerLifecycle::releasingOneOfTwoConnectorsKeepsTheRigObject() {
    startBus();
    QDBusConnection a = m_bus->openParty(), b = m_bus->openParty();
    const QString connectorA = createConnector(a);
    // Only B asks for the rig object. A holds nothing but its connector, so the release below
    // takes the connector count from 2 to 1 and touches no hold on the rig.
    const QString rig = rigOf(b, createConnector(b));
    setRigProperty(b, rig, "Freq", 21.3);
    callRig(b, rig, "SetMode", {3});

    QCOMPARE(release(a, connectorA).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(rigProperty(b, rig, "Freq"), QVariant(21.3));
    QCOMPARE(rigProperty(b, rig, "NewMode"), QVariant(3));
    // A new connector hands out that same object.
    QCOMPARE(rigOf(a, createConnector(a)), rig);
}

void TestBrokerLifecycle::releasingTheLastConnectorDetachesTheRigObject() {
    startBus();
    QDBusConnection a = m_bus->openParty();
    const QString connector = createConnector(a);
    const QString former = rigOf(a, connector);
    setRigProperty(a, former, "Freq", 3.5);

    // This takes the connector count from 1 to 0, but the hold that rigOf() obtained on the rig
    // object is separate and stays.
    QCOMPARE(release(a, connector).type(), QDBusMessage::ReplyMessage);
    // The party still holding the former rig object keeps using it.
    QCOMPARE(rigProperty(a, former, "Freq"), QVariant(3.5));
    QCOMPARE(setRigProperty(a, former, "Freq", 3.6).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(rigProperty(a, former, "Freq"), QVariant(3.6));

    // A new connector starts a fresh rig object, and the former one keeps its own values.
    const QString fresh = rigOf(a, createConnector(a));
    // An empty path would differ from `former` as well, so this check must pass before the next
    // one means anything.
    QVERIFY(!fresh.isEmpty());
    QVERIFY(fresh != former);
    // Starting values are 0.0 and a call sign of 12 blanks; 3.6 here would mean that state leaked
    // over from the former object.
    QCOMPARE(rigProperty(a, fresh, "Freq"), QVariant(0.0));
    QCOMPARE(rigProperty(a, fresh, "CallSign"), QVariant(QString(12, ' ')));
    QCOMPARE(rigProperty(a, former, "Freq"), QVariant(3.6));

    // Released by its last holder, the former object is gone.
    QCOMPARE(release(a, former).type(), QDBusMessage::ReplyMessage);
    // An invalid QVariant stands for a property that could not be read, which differs from a valid
    // 0.0.
    QCOMPARE(rigProperty(a, former, "Freq"), QVariant());
}

void TestBrokerLifecycle::everyConnectorReleaseWritesOle() {
    startBus();
    QDBusConnection a = m_bus->openParty();
    // With two connectors the count goes 2, 1, 0, so the first release shows that a write does not
    // wait for the last connector to go.
    const QString first = createConnector(a), second = createConnector(a);
    const QString file = m_bus->oleSettingsFile();
    QCOMPARE(oleValue(file), QString());

    QCOMPARE(release(a, first).type(), QDBusMessage::ReplyMessage);
    // Compared once, without polling: the first write must be on disk by the time the reply to
    // Release arrives.
    QCOMPARE(oleValue(file), QStringLiteral("1"));

    // Writes are a second apart at least; this one comes at the end of that second.
    QVERIFY(QFile::remove(file));
    // The second write stores the same "1" as the first, so it can only be noticed because the
    // file was removed in between.
    QCOMPARE(release(a, second).type(), QDBusMessage::ReplyMessage);
    // The reply may come before the delayed write, so this polls where the check after the first
    // release did not.
    QTRY_COMPARE(oleValue(file), QStringLiteral("1"));
}

void TestBrokerLifecycle::failingSettingsWriteChangesNothingElse() {
    // The settings folder cannot be created: a plain file stands where it should go.
    const QString blocker = m_bus->configHome();
    // Opening the file for writing is enough to create it. It has to stand there before the bus
    // starts, and so before a broker can run.
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    startBus();

    QDBusConnection a = m_bus->openParty();
    const QString first = createConnector(a), second = createConnector(a);
    const QString rig = rigOf(a, first);
    setRigProperty(a, rig, "Freq", 10.1);

    // The reply must be a success even though the settings write behind it fails.
    QCOMPARE(release(a, first).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(rigProperty(a, rig, "Freq"), QVariant(10.1));
    QCOMPARE(release(a, second).type(), QDBusMessage::ReplyMessage);
    // The count went back to 0: the next connector hands out a fresh rig object.
    const QString fresh = rigOf(a, createConnector(a));
    QVERIFY(!fresh.isEmpty());
    QVERIFY(fresh != rig);
}

// Each value names a sequence of calls, not a ready argument: the paths and cookies involved exist
// only once the test is running, so the data table cannot hold them.
enum class BadRelease {
    ConnectorTwice,
    ConnectorUsedRightAfterRelease,
    OthersConnector,
    RigNeverObtained,
    RigOnceTooOften,
    UnknownCookie,
    OthersCookie
};
// Test data columns store their values as metatypes, so addColumn and QFETCH need this
// declaration. It must stand at global scope.
Q_DECLARE_METATYPE(BadRelease)

void TestBrokerLifecycle::badReleaseIsAnErrorReply_data() {
    // The expected names follow one pattern: UnknownObject for a path that is gone, kErrorNotHeld
    // for a live object the caller has no hold on, and kErrorNotSubscribed for a cookie that is
    // not the caller's.
    QTest::addColumn<BadRelease>("bad");
    QTest::addColumn<QString>("error");
    QTest::newRow("connector released twice")
        << BadRelease::ConnectorTwice << "org.freedesktop.DBus.Error.UnknownObject";
    QTest::newRow("connector used right after its release")
        << BadRelease::ConnectorUsedRightAfterRelease << "org.freedesktop.DBus.Error.UnknownObject";
    QTest::newRow("another party's connector")
        << BadRelease::OthersConnector << QString::fromLatin1(kErrorNotHeld);
    QTest::newRow("rig object never obtained")
        << BadRelease::RigNeverObtained << QString::fromLatin1(kErrorNotHeld);
    QTest::newRow("rig object released once too often")
        << BadRelease::RigOnceTooOften << QString::fromLatin1(kErrorNotHeld);
    QTest::newRow("unknown cookie")
        << BadRelease::UnknownCookie << QString::fromLatin1(kErrorNotSubscribed);
    QTest::newRow("another party's cookie")
        << BadRelease::OthersCookie << QString::fromLatin1(kErrorNotSubscribed);
}

void TestBrokerLifecycle::badReleaseIsAnErrorReply() {
    QFETCH(BadRelease, bad);
    QFETCH(QString, error);
    startBus();
    QDBusConnection a = m_bus->openParty(), b = m_bus->openParty();
    // Both parties have a connector, but only A goes on to obtain the rig object. The cases below
    // build on that difference.
    const QString connectorA = createConnector(a), connectorB = createConnector(b);
    const QString rig = rigOf(a, connectorA);
    setRigProperty(a, rig, "Freq", 50.1);

    QDBusMessage reply;
    switch (bad) {
    case BadRelease::ConnectorTwice:
        QCOMPARE(release(a, connectorA).type(), QDBusMessage::ReplyMessage);
        // B's connector keeps the broker busy meanwhile, so this call reaches the same process and
        // finds the path gone.
        reply = release(a, connectorA);
        break;
    case BadRelease::ConnectorUsedRightAfterRelease: {
        // The last connector, its release and a use of it on their way together.
        QCOMPARE(release(b, connectorB).type(), QDBusMessage::ReplyMessage);
        // Both messages are built beforehand so that the two calls can leave back to back.
        QDBusMessage releaseCall =
            QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), connectorA,
                                           QString::fromLatin1(kConnectorInterface), "Release");
        QDBusMessage qelManCall =
            QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName), connectorA,
                                           QString::fromLatin1(kConnectorInterface), "QelMan");
        // Neither call waits for the other. The bus keeps the order of messages from one sender,
        // so the broker gets Release first and must already refuse the QelMan call right behind
        // it.
        QDBusPendingCall released = a.asyncCall(releaseCall);
        QDBusPendingCall handedOut = a.asyncCall(qelManCall);
        released.waitForFinished();
        handedOut.waitForFinished();
        QVERIFY(!released.isError());
        QCOMPARE(handedOut.reply().type(), QDBusMessage::ErrorMessage);
        QCOMPARE(handedOut.reply().errorName(), error);
        QCOMPARE(rigProperty(a, rig, "Freq"), QVariant(50.1)); // still held by A
        // Leaves before the shared checks at the end, because those use B's connector, which this
        // case has released.
        return;
    }
    case BadRelease::OthersConnector:
        reply = release(a, connectorB);
        break;
    case BadRelease::RigNeverObtained:
        // B has a connector but never asked it for the rig object, so it has no hold to give up.
        reply = release(b, rig);
        break;
    case BadRelease::RigOnceTooOften:
        // One rigOf() call gave A one hold, so the first release is valid and the second is one
        // too many. The connectors keep the object alive, hence kErrorNotHeld and not
        // UnknownObject.
        QCOMPARE(release(a, rig).type(), QDBusMessage::ReplyMessage);
        reply = release(a, rig);
        break;
    case BadRelease::UnknownCookie:
        // Nobody has subscribed in this case, so no cookie is valid. The u suffix matters: cookies
        // are unsigned, and a signed argument would not match the method's signature.
        reply = callRig(a, rig, "Unadvise", {4711u});
        break;
    case BadRelease::OthersCookie: {
        // A bare QObject will do, since no event is raised while it is subscribed; it only has to
        // stand at a path on B's connection. The cookie is a real one, but it belongs to B.
        QObject receiver;
        QVERIFY(b.registerObject("/receiver", &receiver));
        const unsigned cookie = advise(b, rig, "/receiver");
        QVERIFY(cookie != 0);
        reply = callRig(a, rig, "Unadvise", {cookie});
        break;
    }
    }
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), error);
    // Nothing else changed and the broker serves on.
    QCOMPARE(rigProperty(b, rigOf(b, connectorB), "Freq"), QVariant(50.1));
}

void TestBrokerLifecycle::connectorCountOverflowsAt32767() {
    startBus();
    QDBusConnection a = m_bus->openParty();
    const QString first = createConnector(a);
    const QString rig = rigOf(a, first);
    setRigProperty(a, rig, "Freq", 144.3);

    // Requests go out in batches so the bus never holds too many unanswered calls.
    QDBusMessage create = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), QString::fromLatin1(kRootPath),
        QString::fromLatin1(kBridgeInterface), QStringLiteral("CreateConnector"));
    // Starts at 1 because `first` counts towards the limit. The remaining 32766 connectors take 32
    // batches of 1000 and a last one of 766.
    int alive = 1;
    while (alive < 32767) {
        std::vector<QDBusPendingCall> batch;
        // The second condition also counts calls already in this batch, so the loop stops at
        // exactly 32767 and none of these calls may be refused.
        for (int i = 0; i < 1000 && alive + int(batch.size()) < 32767; ++i)
            batch.push_back(a.asyncCall(create, 120000));
        for (QDBusPendingCall &call : batch) {
            call.waitForFinished();
            QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        }
        alive += int(batch.size());
    }

    // This would be connector 32768, one past the largest signed 16-bit value.
    QDBusMessage refused = callBroker(a, QString::fromLatin1(kRootPath), kBridgeInterface,
                                      QStringLiteral("CreateConnector"));
    QCOMPARE(refused.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(refused.errorName(), QString::fromLatin1(kErrorOverflow));
    QCOMPARE(rigProperty(a, rig, "Freq"), QVariant(144.3));
    // The refusal must leave the count alone: had it wrapped round or dropped to 0, the broker
    // could have detached this rig object.
    QCOMPARE(rigOf(a, first), rig);

    // One released makes room for exactly one more.
    QCOMPARE(release(a, first).type(), QDBusMessage::ReplyMessage);
    // The release brings the count to 32766 and this call back to 32767, so the next one must
    // overflow again.
    QVERIFY(!createConnector(a).isEmpty());
    QCOMPARE(callBroker(a, QString::fromLatin1(kRootPath), kBridgeInterface,
                        QStringLiteral("CreateConnector"))
                 .errorName(),
             QString::fromLatin1(kErrorOverflow));
}

void TestBrokerLifecycle::processEndsWhenNothingIsHeld() {
    startBus();
    QDBusConnection a = m_bus->openParty();
    const QString connector = createConnector(a);
    const QString rig = rigOf(a, connector);
    // Read while the broker is in use, so the id belongs to the process that must end later and
    // not to one activated afterwards.
    const qint64 pid = m_bus->brokerPid();
    QVERIFY(processAlive(pid));

    QCOMPARE(release(a, connector).type(), QDBusMessage::ReplyMessage);
    QTest::qWait(1000); // well past the broker's grace after a release
    QVERIFY2(processAlive(pid), "the rig object is still held");
    QCOMPARE(rigProperty(a, rig, "Freq"), QVariant(0.0));

    QCOMPARE(release(a, rig).type(), QDBusMessage::ReplyMessage);
    // With connector and rig object both released nothing is held, and the process has to go by
    // itself.
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
}

void TestBrokerLifecycle::processEndsAfterItsLastClientIsKilled() {
    startBus();
    // The client must be a separate process, because SIGKILL has to end it without any of its
    // cleanup code running.
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QStringLiteral(QELBRIDGE_TEST_PARTY), {m_bus->address(), "hold"});
    // The ready line is the signal that the client has its rig object. Killing it earlier could
    // miss the state under test.
    QTRY_VERIFY_WITH_TIMEOUT(client.canReadLine(), 20000);
    QVERIFY(client.readLine().startsWith("ready /QelMan/"));
    const qint64 pid = m_bus->brokerPid();
    QVERIFY(processAlive(pid));

    ::kill(static_cast<pid_t>(client.processId()), SIGKILL);
    QVERIFY(client.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 10000);
    // Its connector was released on its behalf, settings write included.
    QCOMPARE(oleValue(m_bus->oleSettingsFile()), QStringLiteral("1"));
}

void TestBrokerLifecycle::unusedBrokerLeaves() {
    startBus();
    QDBusConnection a = m_bus->openParty();
    // Activates the broker by name alone. No connector is ever created, so no release can set off
    // its end.
    QVERIFY(a.interface()->startService(QString::fromLatin1(kServiceName)).isValid());
    const qint64 pid = m_bus->brokerPid();
    QVERIFY(processAlive(pid));
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 20000);
}

// A broker whose bus is gone has nobody left to serve, whatever it still holds.
void TestBrokerLifecycle::processEndsWithItsBus() {
    startBus();
    QDBusConnection a = m_bus->openParty();
    // The party keeps both its connector and its rig object, so only the loss of the bus can end
    // the process.
    QVERIFY(!rigOf(a, createConnector(a)).isEmpty());
    const qint64 pid = m_bus->brokerPid();
    QVERIFY(processAlive(pid));
    m_bus->stopDaemon();
    QTRY_VERIFY_WITH_TIMEOUT(!processAlive(pid), 5000);
}

void TestBrokerLifecycle::connectorsAskedForAsTheBrokerEndsAreAllCreated() {
    startBus();
    QDBusConnection party = m_bus->openParty();
    // The broker ends a quarter of a second after its last connector goes: ask for the next one
    // at moments spread around that end, from well before to well after.
    for (int i = 0; i < 60; ++i) {
        QString error;
        // A null handle means failure. A broker that is just ending must cost the caller a retry
        // at most, never an error.
        auto connector = QelConnectorHandle::create(party, &error);
        QVERIFY2(connector, qPrintable(QStringLiteral("try %1: %2").arg(i).arg(error)));
        connector.reset(); // released without waiting, as programs do
        // The pauses run from 220 to 278 ms in steps of 2, crossing 250 ms at i = 15. Sixty tries
        // make two sweeps and about 15 seconds of waiting.
        QThread::msleep(220 + (i % 30) * 2);
    }
}

void TestBrokerLifecycle::selfRegistrationInstallsAndRemovesServiceFile() {
    QTemporaryDir dataHome;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sends the service file into a temporary folder, so the test leaves the user's own D-Bus
    // services alone.
    environment.insert("XDG_DATA_HOME", dataHome.path());
    // Returns the exit code, or -1 after a timeout or crash, so that neither can pass for a clean
    // 0.
    auto run = [&](const QString &option) {
        QProcess broker;
        broker.setProcessEnvironment(environment);
        broker.start(QStringLiteral(QELBRIDGE_EXECUTABLE), {option});
        return broker.waitForFinished(20000) && broker.exitStatus() == QProcess::NormalExit
                   ? broker.exitCode()
                   : -1;
    };
    const QString serviceFile =
        dataHome.path() + "/dbus-1/services/" + QString::fromLatin1(kServiceName) + ".service";

    QCOMPARE(run("--regserver"), 0);
    QFile file(serviceFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole content is compared. canonicalFilePath() resolves links, so Exec must hold the
    // absolute path of the real executable.
    QCOMPARE(QString::fromUtf8(file.readAll()),
             QStringLiteral("[D-BUS Service]\nName=org.qelbridge.QelBridge\nExec=%1\n")
                 .arg(QFileInfo(QStringLiteral(QELBRIDGE_EXECUTABLE)).canonicalFilePath()));

    QCOMPARE(run("--unregserver"), 0);
    QVERIFY(!QFile::exists(serviceFile));
    QCOMPARE(run("--unregserver"), 0); // nothing left to remove is no failure
}

// A service file cut short would leave the bus unable to start the broker at all.
void TestBrokerLifecycle::selfRegistrationOnAFullDiskKeepsTheOldFile() {
    QTemporaryDir dataHome;
    const QString folder = dataHome.path() + "/dbus-1/services";
    QVERIFY(QDir().mkpath(folder));
    const QString serviceFile = folder + "/" + QString::fromLatin1(kServiceName) + ".service";
    // Its Exec path differs from that of the broker under test, so a replaced file would show up
    // in the final comparison.
    const QByteArray old =
        "[D-BUS Service]\nName=org.qelbridge.QelBridge\nExec=/usr/bin/qelbridge\n";
    {
        // The inner block closes the file, so its content is on disk before the broker starts.
        QFile file(serviceFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    QProcess broker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome.path());
    broker.setProcessEnvironment(environment);
    // As on a full disk: no file of the broker's grows past 40 bytes.
    broker.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The first two lines of a service file already take 16 + 29 = 45 bytes, so 40 cuts the
        // write short whatever path follows. SIGXFSZ is ignored because it would otherwise kill
        // the process; ignored, it stays so across exec, and the write fails with an error the
        // broker can report.
        rlimit limit{40, 40};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    broker.start(QStringLiteral(QELBRIDGE_EXECUTABLE), {"--regserver"});
    QVERIFY(broker.waitForFinished(20000));
    QCOMPARE(broker.exitCode(), 1);
    // The message must name the file concerned, so the user can tell what could not be written.
    QVERIFY(broker.readAllStandardError().contains(serviceFile.toUtf8()));
    QFile file(serviceFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Byte for byte the old content: the broker may not touch the existing file until the new one
    // is complete.
    QCOMPARE(file.readAll(), old);
}

QTEST_GUILESS_MAIN(TestBrokerLifecycle)
#include "test_broker_lifecycle.moc"
