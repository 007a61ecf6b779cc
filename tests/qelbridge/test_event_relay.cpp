// Event delivery through the broker: every subscriber in subscription order before the raising
// call returns, calls served during a delivery, nested events delivered first, and receivers
// that fail, hang or die.

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QSet>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include "qelbridge/interface/qelbridge_client.h"
#include "qelbridge/interface/qelbridge_names.h"
#include "qelbridge/interface/qelman_receiver.h"
#include "support/broker_calls.h"
#include "support/party_process.h"
#include "support/private_bus.h"

using namespace qelbridge;

namespace {

// One party with one subscribed receiver that logs what it gets into a shared log.
struct Subscriber {
    QDBusConnection bus{QString()};
    QString name;
    std::unique_ptr<QelManReceiver> receiver = std::make_unique<QelManReceiver>();
    std::function<void(const QString &)> onEvent; // runs after logging, before answering
};

} // namespace

class TestEventRelay : public QObject {
    Q_OBJECT
    std::unique_ptr<PrivateBus> m_bus;
    QDBusConnection m_caller{QString()};
    QString m_rig;
    std::vector<std::unique_ptr<Subscriber>> m_subscribers;
    QStringList m_log;

    Subscriber &subscribe(const QString &name, QDBusConnection bus) {
        auto s = std::make_unique<Subscriber>();
        s->bus = bus;
        s->name = name;
        Subscriber *raw = s.get();
        connect(s->receiver.get(), &QelManReceiver::eventRaised, this,
                [this, raw](const QString &event) {
                    m_log << raw->name + ":" + event;
                    if (raw->onEvent)
                        raw->onEvent(event);
                });
        const QString path = "/receiver/" + name;
        [&] {
            QVERIFY(s->receiver->exportOn(bus, path));
            QVERIFY(advise(bus, m_rig, path) != 0);
        }();
        m_subscribers.push_back(std::move(s));
        return *raw;
    }
    Subscriber &subscribeNewParty(const QString &name) {
        QDBusConnection party = m_bus->openParty();
        rigOf(party, createConnector(party)); // a party of its own holding the shared rig
        return subscribe(name, party);
    }

private slots:
    void init() {
        m_bus = std::make_unique<PrivateBus>();
        QString error;
        QVERIFY2(m_bus->start(&error), qPrintable(error));
        m_caller = m_bus->openParty();
        m_rig = rigOf(m_caller, createConnector(m_caller));
        QVERIFY(!m_rig.isEmpty());
    }
    void cleanup() {
        m_subscribers.clear();
        m_bus.reset();
        m_log.clear();
    }

    void everySubscriberGetsTheEventBeforeTheCallReturns();
    void handlerReadsTheValueJustRequested();
    void eventRaisedInAHandlerReachesEveryoneFirst_data();
    void eventRaisedInAHandlerReachesEveryoneFirst();
    void adviseAndUnadvise();
    void misbehavingReceiverIsSkipped_data();
    void misbehavingReceiverIsSkipped();
    void killedSubscriberIsSkipped();
    void concurrentCallersAreServedInTurn();
    void stalledPartyGetsWhatItMissedWhenItAnswers();
};

void TestEventRelay::everySubscriberGetsTheEventBeforeTheCallReturns() {
    subscribe("caller", m_caller);
    subscribeNewParty("second");
    subscribeNewParty("third");
    QCOMPARE(callRig(m_caller, m_rig, "SetFreq", {14.2}).type(), QDBusMessage::ReplyMessage);
    m_log << "SetFreq returned";
    QCOMPARE(m_log, QStringList({"caller:RaiseFreq", "second:RaiseFreq", "third:RaiseFreq",
                                 "SetFreq returned"}));
}

void TestEventRelay::handlerReadsTheValueJustRequested() {
    Subscriber &rigControl = subscribeNewParty("rigControl");
    QVariant newFreq, freq;
    rigControl.onEvent = [&](const QString &) {
        newFreq = rigProperty(rigControl.bus, m_rig, "NewFreq");
        freq = rigProperty(rigControl.bus, m_rig, "Freq");
    };
    QCOMPARE(callRig(m_caller, m_rig, "SetFreq", {14.2}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(newFreq, QVariant(14.2));
    QCOMPARE(freq, QVariant(0.0)); // the request leaves the current frequency alone
}

void TestEventRelay::eventRaisedInAHandlerReachesEveryoneFirst_data() {
    QTest::addColumn<bool>("callerSubscribed");
    QTest::addColumn<int>("callingBack");
    QTest::addColumn<QStringList>("expected");
    const QStringList allOk = {"R0:OK", "R1:OK", "R2:OK"};
    QTest::newRow("first receiver calls back")
        << false << 0
        << QStringList({"R0:RaiseFreq"}) + allOk +
               QStringList(
                   {"R0:SetOK returned", "R1:RaiseFreq", "R2:RaiseFreq", "SetFreq returned"});
    QTest::newRow("middle receiver calls back")
        << false << 1
        << QStringList({"R0:RaiseFreq", "R1:RaiseFreq"}) + allOk +
               QStringList({"R1:SetOK returned", "R2:RaiseFreq", "SetFreq returned"});
    QTest::newRow("last receiver calls back")
        << false << 2
        << QStringList({"R0:RaiseFreq", "R1:RaiseFreq", "R2:RaiseFreq"}) + allOk +
               QStringList({"R2:SetOK returned", "SetFreq returned"});
    QTest::newRow("the caller's own receiver calls back")
        << true << 0
        << QStringList({"R0:RaiseFreq"}) + allOk +
               QStringList(
                   {"R0:SetOK returned", "R1:RaiseFreq", "R2:RaiseFreq", "SetFreq returned"});
}

void TestEventRelay::eventRaisedInAHandlerReachesEveryoneFirst() {
    QFETCH(bool, callerSubscribed);
    QFETCH(int, callingBack);
    QFETCH(QStringList, expected);
    Subscriber &first = callerSubscribed ? subscribe("R0", m_caller) : subscribeNewParty("R0");
    subscribeNewParty("R1");
    subscribeNewParty("R2");
    Q_UNUSED(first);
    Subscriber &back = *m_subscribers.at(callingBack);
    back.onEvent = [&](const QString &event) {
        if (event != "RaiseFreq")
            return;
        QCOMPARE(callRig(back.bus, m_rig, "SetOK").type(), QDBusMessage::ReplyMessage);
        m_log << back.name + ":SetOK returned";
    };
    QCOMPARE(callRig(m_caller, m_rig, "SetFreq", {14.2}).type(), QDBusMessage::ReplyMessage);
    m_log << "SetFreq returned";
    QCOMPARE(m_log, expected);
}

void TestEventRelay::adviseAndUnadvise() {
    QelManReceiver receiver;
    int events = 0;
    connect(&receiver, &QelManReceiver::eventRaised, this, [&] { ++events; });
    QVERIFY(receiver.exportOn(m_caller, "/twice"));
    const unsigned first = advise(m_caller, m_rig, "/twice");
    const unsigned second = advise(m_caller, m_rig, "/twice");
    QVERIFY(first != 0 && second != 0 && first != second);

    callRig(m_caller, m_rig, "SetPTT", {1});
    QCOMPARE(events, 2); // one delivery per subscription

    QCOMPARE(callRig(m_caller, m_rig, "Unadvise", {first}).type(), QDBusMessage::ReplyMessage);
    callRig(m_caller, m_rig, "SetPTT", {0});
    QCOMPARE(events, 3);
    QCOMPARE(callRig(m_caller, m_rig, "Unadvise", {first}).errorName(),
             QString::fromLatin1(kErrorNotSubscribed));
}

void TestEventRelay::misbehavingReceiverIsSkipped_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("never answers") << "never";
    QTest::newRow("answers with an error") << "error";
}

void TestEventRelay::misbehavingReceiverIsSkipped() {
    QFETCH(QString, mode);
    subscribeNewParty("before");
    // In a process of its own: the bound is per process, and this one's is not the others'.
    PartyProcess bad;
    QVERIFY(bad.start(m_bus->address(), mode));
    subscribeNewParty("after");

    QDBusPendingCallWatcher setFreq(callRigAsync(m_caller, m_rig, "SetFreq", {7.1}));
    QTRY_COMPARE(bad.handled().size(), 1);
    // While the broker waits for that receiver, it serves everyone else.
    QDBusConnection reader = m_bus->openParty();
    QCOMPARE(rigProperty(reader, m_rig, "NewFreq"), QVariant(7.1));

    QTRY_VERIFY_WITH_TIMEOUT(setFreq.isFinished(), 20000);
    QVERIFY(!setFreq.isError());
    QCOMPARE(m_log, QStringList({"before:RaiseFreq", "after:RaiseFreq"}));

    // A receiver that never answered is left out until it catches up; one that answered with an
    // error is asked again.
    QCOMPARE(callRig(m_caller, m_rig, "SetMode", {1}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(bad.handled().size(), mode == "never" ? 1 : 2);
    QCOMPARE(m_log.mid(2), QStringList({"before:RaiseMode", "after:RaiseMode"}));
}

void TestEventRelay::killedSubscriberIsSkipped() {
    QProcess hanging;
    hanging.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hanging.start(QStringLiteral(QELBRIDGE_TEST_PARTY), {m_bus->address(), "hang"});
    QTRY_VERIFY_WITH_TIMEOUT(hanging.canReadLine(), 20000);
    QCOMPARE(hanging.readLine().trimmed(), QByteArray("ready ") + m_rig.toLatin1());
    subscribeNewParty("after");

    QDBusPendingCallWatcher setFreq(callRigAsync(m_caller, m_rig, "SetFreq", {3.6}));
    QTRY_VERIFY_WITH_TIMEOUT(hanging.canReadLine(), 20000);
    QCOMPARE(hanging.readLine().trimmed(), QByteArray("handling RaiseFreq"));
    ::kill(static_cast<pid_t>(hanging.processId()), SIGKILL);
    QVERIFY(hanging.waitForFinished(10000));

    QTRY_VERIFY_WITH_TIMEOUT(setFreq.isFinished(), 20000);
    QVERIFY(!setFreq.isError());
    QCOMPARE(callRig(m_caller, m_rig, "SetMode", {2}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_log, QStringList({"after:RaiseFreq", "after:RaiseMode"}));
}

void TestEventRelay::concurrentCallersAreServedInTurn() {
    // Each subscriber reads the request from inside its handler, as a rig-control program does.
    QHash<QString, QVariantList> seen;
    for (const QString name : {"R0", "R1"}) {
        Subscriber &s = subscribeNewParty(name);
        s.onEvent = [&, name, bus = s.bus](const QString &) {
            seen[name] << rigProperty(bus, m_rig, "NewFreq");
        };
    }
    // Twenty clients call at once, and one more sends sixteen calls without waiting.
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> calls;
    QVariantList sent;
    for (int i = 0; i < 20; ++i) {
        const double mhz = 1.0 + i;
        calls.push_back(std::make_unique<QDBusPendingCallWatcher>(
            callRigAsync(m_bus->openParty(), m_rig, "SetFreq", {mhz})));
        sent << mhz;
    }
    QDBusConnection pipelining = m_bus->openParty();
    QVariantList pipelined;
    for (int k = 0; k < 16; ++k) {
        const double mhz = 100.0 + k;
        calls.push_back(std::make_unique<QDBusPendingCallWatcher>(
            callRigAsync(pipelining, m_rig, "SetFreq", {mhz})));
        pipelined << mhz;
    }
    QStringList errors;
    for (const auto &call : calls) {
        QTRY_VERIFY_WITH_TIMEOUT(call->isFinished(), 20000);
        if (call->isError())
            errors << call->error().name();
    }
    QCOMPARE(errors, QStringList());

    // Every call was applied once, and each handler read its own event's request: the calls
    // were served one after the other, the pipelined ones in the order they were sent.
    for (const QString name : {"R0", "R1"}) {
        const QVariantList values = seen.value(name);
        QCOMPARE(values.size(), 36);
        QVariantList fromPipeline;
        for (const QVariant &v : values)
            if (v.toDouble() >= 100.0)
                fromPipeline << v;
        QCOMPARE(fromPipeline, pipelined);
        QSet<double> distinct;
        for (const QVariant &v : values)
            distinct.insert(v.toDouble());
        QCOMPARE(distinct.size(), 36);
    }
    QCOMPARE(seen.value("R0"), seen.value("R1"));
}

void TestEventRelay::stalledPartyGetsWhatItMissedWhenItAnswers() {
    subscribeNewParty("R");
    // A rig-control program that stalls for longer than the bound on the first event it gets.
    PartyProcess stalled;
    QVERIFY(stalled.start(m_bus->address(), "stall", {"ms=4500"}));

    QCOMPARE(callRig(m_caller, m_rig, "SetFreq", {7.0}).type(), QDBusMessage::ReplyMessage);
    // Meanwhile a sweep keys, tunes and unkeys: the stalled party is skipped.
    for (const auto &[method, value] :
         {std::pair{"SetPTT", QVariant(1)}, {"SetFreq", QVariant(7.1)}, {"SetPTT", QVariant(0)}})
        QCOMPARE(callRig(m_caller, m_rig, method, {value}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(m_log, QStringList({"R:RaiseFreq", "R:RaisePTT", "R:RaiseFreq", "R:RaisePTT"}));

    // Once it answers, it gets the latest of each event it missed, in the order they came: the
    // unkey reaches it.
    QTRY_COMPARE_WITH_TIMEOUT(
        stalled.handled(),
        QByteArrayList({"RaiseFreq NewFreq=7.1 NewPTT=0", "RaiseFreq NewFreq=7.1 NewPTT=0",
                        "RaisePTT NewFreq=7.1 NewPTT=0"}),
        15000);
    QCOMPARE(m_log.size(), 4); // the others get nothing twice
}

QTEST_GUILESS_MAIN(TestEventRelay)
#include "test_event_relay.moc"
