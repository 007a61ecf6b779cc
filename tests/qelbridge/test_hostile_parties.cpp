// One careless or hostile party must not take the shared rig away from the others: a huge
// argument, a handler that raises an event from every event, a slow party with several
// receivers, and a flood of subscriptions.

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QtTest>

#include <memory>
#include <vector>

#include "qelbridge/capped_text.h"
#include "qelbridge/event_relay.h"
#include "qelbridge/fixed_text.h"
#include "qelbridge/interface/qelbridge_names.h"
#include "qelbridge/interface/qelman_receiver.h"
#include "qelbridge/subscriptions.h"
#include "rig_fixture.h"
#include "support/party_process.h"

using namespace qelbridge;

namespace {

// A party of its own that holds the shared rig, with one receiver exported (not yet subscribed).
struct Party {
    QDBusConnection bus{QString()};
    std::unique_ptr<QelManReceiver> receiver = std::make_unique<QelManReceiver>();
};

} // namespace

class TestHostileParties : public QObject {
    Q_OBJECT
    RigFixture f; // the calling party, with a receiver of its own subscribed
    QDBusConnection m_caller{QString()};
    QString m_rig;
    std::vector<std::unique_ptr<Party>> m_parties;

    Party &newParty() {
        auto party = std::make_unique<Party>();
        party->bus = f.bus->openParty();
        rigOf(party->bus, createConnector(party->bus));
        [&] { QVERIFY(party->receiver->exportOn(party->bus, "/receiver")); }();
        m_parties.push_back(std::move(party));
        return *m_parties.back();
    }

private slots:
    void init() {
        QVERIFY(f.setUp());
        m_caller = f.party;
        m_rig = f.rig;
    }
    void cleanup() {
        m_parties.clear();
        f.tearDown();
    }

    void hugeArgumentLeavesTheBrokerServing_data();
    void hugeArgumentLeavesTheBrokerServing();
    void endlessNestingIsCutOffAndOthersAreServed();
    void slowPartyGetsOneBoundPerEvent_data();
    void slowPartyGetsOneBoundPerEvent();
    void adviseFloodStopsAtThePartysLimit();
};

void TestHostileParties::hugeArgumentLeavesTheBrokerServing_data() {
    QTest::addColumn<QString>("member");     // a method, or a property written through Set
    QTest::addColumn<QString>("property");   // where the text lands
    QTest::addColumn<int>("expectedLength"); // of the stored text
    QTest::newRow("SetCallSign") << "SetCallSign"
                                 << "NewCallSign" << kCallSignLength;
    QTest::newRow("SetComment") << "SetComment"
                                << "NewComment" << kCommentLength;
    QTest::newRow("SetData") << "SetData"
                             << "NewsData" << kTextCapLength;
    QTest::newRow("sData written") << ""
                                   << "sData" << kTextCapLength;
    QTest::newRow("Transceiver written") << ""
                                         << "Transceiver" << kTextCapLength;
}

void TestHostileParties::hugeArgumentLeavesTheBrokerServing() {
    QFETCH(QString, member);
    QFETCH(QString, property);
    QFETCH(int, expectedLength);
    // 64 MiB on the bus: past what the bus library reads in before it pauses.
    const QString huge(64 * 1024 * 1024, QLatin1Char('x'));
    QDBusMessage reply;
    if (member == "SetData")
        reply = callRig(m_caller, m_rig, member, {1, 2, 0.5, huge});
    else if (!member.isEmpty())
        reply = callRig(m_caller, m_rig, member, {huge});
    else
        reply = setRigProperty(m_caller, m_rig, property, huge);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);

    // The next call, from anyone, is answered.
    QDBusConnection other = f.bus->openParty();
    const QString stored = rigProperty(other, m_rig, property).toString();
    QCOMPARE(stored.size(), expectedLength);
    QCOMPARE(stored.trimmed(), QString(stored.trimmed().size(), QLatin1Char('x')));
    QCOMPARE(callRig(other, m_rig, "SetFreq", {7.05}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(rigProperty(m_caller, m_rig, "NewFreq"), QVariant(7.05));
}

void TestHostileParties::endlessNestingIsCutOffAndOthersAreServed() {
    // This party asks for the next frequency from inside every frequency event.
    Party &nester = newParty();
    int accepted = 0;
    QStringList refusals;
    int level = 0;
    connect(nester.receiver.get(), &QelManReceiver::eventRaised, this, [&](const QString &event) {
        if (event != "RaiseFreq")
            return;
        auto *watcher = new QDBusPendingCallWatcher(
            callRigAsync(nester.bus, m_rig, "SetFreq", {double(++level + 1)}), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [&](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            if (w->isError())
                refusals << w->error().name();
            else
                ++accepted;
        });
    });
    QVERIFY(advise(nester.bus, m_rig, "/receiver") != 0);

    // A second party that reads the request from inside each event it gets.
    Party &reader = newParty();
    QVariantList seen;
    connect(reader.receiver.get(), &QelManReceiver::eventRaised, this, [&](const QString &event) {
        if (event == "RaiseFreq")
            seen << rigProperty(reader.bus, m_rig, "NewFreq");
    });
    QVERIFY(advise(reader.bus, m_rig, "/receiver") != 0);

    QCOMPARE(callRig(m_caller, m_rig, "SetFreq", {1.0}).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE_WITH_TIMEOUT(accepted + refusals.size(), EventRelay::kMaxNesting, 20000);
    QCOMPARE(accepted, EventRelay::kMaxNesting - 1);
    QCOMPARE(refusals, QStringList{QString::fromLatin1(kErrorNestedTooDeep)});

    // The reader got the event of every level and was answered from inside each; the refused
    // request stored nothing.
    QCOMPARE(seen.size(), EventRelay::kMaxNesting);
    for (const QVariant &value : std::as_const(seen))
        QVERIFY(value.toDouble() >= 1.0 && value.toDouble() <= EventRelay::kMaxNesting);
    QCOMPARE(rigProperty(reader.bus, m_rig, "NewFreq"), QVariant(double(EventRelay::kMaxNesting)));
}

void TestHostileParties::slowPartyGetsOneBoundPerEvent_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("connections");
    QTest::newRow("answers late") << "late"
                                  << "connections=1";
    QTest::newRow("fails late") << "faillate"
                                << "connections=1";
    // One process, however many connections it opens, has one bound.
    QTest::newRow("late on four connections") << "late"
                                              << "connections=4";
}

void TestHostileParties::slowPartyGetsOneBoundPerEvent() {
    QFETCH(QString, mode);
    QFETCH(QString, connections);
    Party &before = newParty();
    QStringList log;
    connect(before.receiver.get(), &QelManReceiver::eventRaised, this,
            [&](const QString &event) { log << "before:" + event; });
    QVERIFY(advise(before.bus, m_rig, "/receiver") != 0);

    // Four receivers of one process, each taking 1.8 s of the 3 s a process gets for one event.
    PartyProcess slow;
    const QString receivers = connections == "connections=1" ? "receivers=4" : "receivers=1";
    QVERIFY(slow.start(f.bus->address(), mode, {connections, receivers, "ms=1800"}));

    Party &after = newParty();
    connect(after.receiver.get(), &QelManReceiver::eventRaised, this,
            [&](const QString &event) { log << "after:" + event; });
    QVERIFY(advise(after.bus, m_rig, "/receiver") != 0);

    QCOMPARE(callRig(m_caller, m_rig, "SetFreq", {14.1}).type(), QDBusMessage::ReplyMessage);
    // Once its time for this event is used up, its other receivers are left out.
    const int calls = slow.handled().size();
    QVERIFY2(calls >= 1 && calls <= 2, qPrintable(QString::number(calls)));
    QCOMPARE(log, QStringList({"before:RaiseFreq", "after:RaiseFreq"}));
}

void TestHostileParties::adviseFloodStopsAtThePartysLimit() {
    Party &flooder = newParty();
    int events = 0;
    connect(flooder.receiver.get(), &QelManReceiver::eventRaised, this, [&] { ++events; });
    constexpr int kExtra = 16;
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> calls;
    for (int i = 0; i < Subscriptions::kMaxPerParty + kExtra; ++i)
        calls.push_back(std::make_unique<QDBusPendingCallWatcher>(callRigAsync(
            flooder.bus, m_rig, "Advise", {QVariant::fromValue(QDBusObjectPath("/receiver"))})));
    int subscribed = 0;
    QStringList refusals;
    for (const auto &call : calls) {
        call->waitForFinished();
        if (call->isError())
            refusals << call->error().name();
        else
            ++subscribed;
    }
    QCOMPARE(subscribed, Subscriptions::kMaxPerParty);
    QCOMPARE(refusals, QStringList(kExtra, QString::fromLatin1(kErrorTooManySubscriptions)));

    // The limit is the party's own: others still subscribe, and every subscription gets events.
    Party &other = newParty();
    int otherEvents = 0;
    connect(other.receiver.get(), &QelManReceiver::eventRaised, this, [&] { ++otherEvents; });
    QVERIFY(advise(other.bus, m_rig, "/receiver") != 0);
    QCOMPARE(callRig(m_caller, m_rig, "SetPTT", {0}).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(events, Subscriptions::kMaxPerParty);
    QCOMPARE(otherEvents, 1);

    // A subscription taken off makes room for one more.
    const unsigned cookie = calls.front()->reply().arguments().value(0).toUInt();
    QCOMPARE(callRig(flooder.bus, m_rig, "Unadvise", {cookie}).type(), QDBusMessage::ReplyMessage);
    QVERIFY(advise(flooder.bus, m_rig, "/receiver") != 0);
    QCOMPARE(advise(flooder.bus, m_rig, "/receiver"), 0u);

    // Nor can a party have the broker keep a receiver path of megabytes.
    const QString hugePath = "/" + QString(1024 * 1024, QLatin1Char('r'));
    QCOMPARE(callRig(other.bus, m_rig, "Advise", {QVariant::fromValue(QDBusObjectPath(hugePath))})
                 .errorName(),
             QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
}

QTEST_GUILESS_MAIN(TestHostileParties)
#include "test_hostile_parties.moc"
