// The DDE conversation on a private session bus: initiate, hot link, execute, and servers that
// are missing, refuse, hang, leave or are impersonated.
#include "platform/dde/dde_conversation.h"
#include "platform/dde/dde_names.h"
#include "private_session_bus.h"
#include "recording_server.h"

#include <QApplication>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;

namespace {
// These three name the server in the tests below. The application holds a space and a hyphen, so
// its bus name is org.dde.CI_V_Commander.
const QString App = QStringLiteral("CI-V Commander");
const QString Topic = QStringLiteral("DDEServer");
const QString Item = QStringLiteral("DDECommand");
constexpr int ShortTimeoutMs = 300; // a hung server should cost the test little

// Takes the second argument of each recorded valueChanged, the value; the first is the item.
QStringList valuesOf(const QSignalSpy &spy) {
    QStringList values;
    for (const QList<QVariant> &args : spy)
        values << args.at(1).toString();
    return values;
}
} // namespace

// Tests that need a server build their own under the same bus name, and its destructor frees that
// name. A server left running would make the next start() fail, and would also answer the test
// that expects none.
class TestDdeConversation : public QObject {
    Q_OBJECT
private slots:
    void busNames_data() {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("path");
        QTest::newRow("Commander") << "CI-V Commander"
                                   << "DDEServer"
                                   << "org.dde.CI_V_Commander"
                                   << "/DDEServer";
        QTest::newRow("HRD") << "HRD_RADIO_000"
                             << "HRD_CAT"
                             << "org.dde.HRD_RADIO_000"
                             << "/HRD_CAT";
        // Characters other than ASCII letters, digits and underscores become one underscore each.
        // The space and the é at the end therefore give two, although é takes more than one byte
        // in UTF-8.
        QTest::newRow("every other character") << "a.b/c:d é"
                                               << "x y"
                                               << "org.dde.a_b_c_d__"
                                               << "/x_y";
    }
    void busNames() {
        QFETCH(QString, application);
        QFETCH(QString, topic);
        QFETCH(QString, service);
        QFETCH(QString, path);
        QCOMPARE(DdeServiceName(application), service);
        QCOMPARE(DdeObjectPath(topic), path);
    }

    void missingServerFailsTheInitiate() {
        QVERIFY(!DdeConversation::initiate(App, Topic));
        // A bus that is not there is the same as no server.
        QVERIFY(!DdeConversation::initiate(
            App, Topic,
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                          QStringLiteral("nowhere"))));
    }

    void hotLinkDeliversTheCurrentValueThenEachChange() {
        RecordingServer server(App, Topic, Item, QStringLiteral("14200.000"));
        QVERIFY(server.start());
        auto link = DdeConversation::initiate(App, Topic);
        QVERIFY(link);
        QCOMPARE(link->serverName(), server.uniqueName());
        // The spy has to exist before advise(), because the first value is emitted while that call
        // runs.
        QSignalSpy spy(link.get(), &DdeConversation::valueChanged);
        QVERIFY(link->advise(Item));
        QCOMPARE(valuesOf(spy), QStringList{"14200.000"}); // with the answer, not later
        server.pushValue(QStringLiteral("7100.000"));
        server.pushValue(QStringLiteral("7150.000"));
        // Changes arrive through the event loop, so this waits for them. The whole list is
        // compared: two quick pushes must come as two values, in order.
        QTRY_COMPARE(valuesOf(spy), (QStringList{"14200.000", "7100.000", "7150.000"}));
        QCOMPARE(spy.at(2).at(0).toString(), Item);
        // An item the server has no value for is refused, even on a working link.
        QVERIFY(!link->advise(QStringLiteral("NoSuchItem")));
    }

    void changesFromAnyoneButTheServerAreIgnored() {
        RecordingServer server(App, Topic, Item, QStringLiteral("1"));
        QVERIFY(server.start());
        auto link = DdeConversation::initiate(App, Topic);
        QVERIFY(link && link->advise(Item));
        // Created after advise(), so the starting value "1" is not in it and the list below can be
        // compared exactly.
        QSignalSpy spy(link.get(), &DdeConversation::valueChanged);

        // Another client sends a signal of the same shape from the same path.
        QDBusConnection impostor =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
        // Path, interface, signal name and arguments all match a real change; only the sender
        // differs, so that is what the conversation has to check.
        QDBusMessage fake = QDBusMessage::createSignal(
            DdeObjectPath(Topic), QString::fromLatin1(DdeInterface), QStringLiteral("Changed"));
        fake << Item << QStringLiteral("forged");
        QVERIFY(impostor.send(fake));
        // Also aimed straight at us, past any match rule.
        QDBusMessage direct = QDBusMessage::createTargetedSignal(
            QDBusConnection::sessionBus().baseService(), DdeObjectPath(Topic),
            QString::fromLatin1(DdeInterface), QStringLiteral("Changed"));
        direct << Item << QStringLiteral("forged directly");
        QVERIFY(impostor.send(direct));

        // The server's own change comes after both; once it is here, they would have been too.
        server.pushValue(QStringLiteral("2"));
        // The comparison is exact: a forged value let through would stand before "2" and the list
        // would never match.
        QTRY_COMPARE(valuesOf(spy), QStringList{"2"});
        QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
    }

    void executeSucceedsOnlyWhenTheServerTakesTheCommand() {
        RecordingServer server(App, Topic, Item, QString());
        QVERIFY(server.start());
        // The short timeout matters for the silent step, where execute() waits for a reply that
        // does not come.
        auto link =
            DdeConversation::initiate(App, Topic, QDBusConnection::sessionBus(), ShortTimeoutMs);
        QVERIFY(link);
        // Matches by prefix, so "bad one" is refused while "good" and "good again" pass.
        server.refuseCommandsStartingWith({QStringLiteral("bad")});
        QVERIFY(link->execute(QStringLiteral("good")));
        QVERIFY(!link->execute(QStringLiteral("bad one")));
        server.setSilent(true);
        QVERIFY(!link->execute(QStringLiteral("unanswered"))); // after the timeout, no hang
        server.setSilent(false);
        // A timeout does not end the conversation; the same link works once the server answers
        // again.
        QVERIFY(link->execute(QStringLiteral("good again")));
        // The failed commands are listed too: the server got them, so the false results came from
        // its answer or its silence.
        QCOMPARE(server.commands(), (QStringList{"good", "bad one", "unanswered", "good again"}));
        server.stop();
        QVERIFY(!link->execute(QStringLiteral("after the server left")));
    }

    void silentServerFailsTheAdvise() {
        RecordingServer server(App, Topic, Item, QStringLiteral("x"));
        QVERIFY(server.start());
        // Set before initiate(), which still succeeds: it needs no answer from the server's
        // execute or advise handlers, so the failure shows only in advise().
        server.setSilent(true);
        auto link =
            DdeConversation::initiate(App, Topic, QDBusConnection::sessionBus(), ShortTimeoutMs);
        QVERIFY(link);
        QVERIFY(!link->advise(Item));
    }

    void conversationStaysWithTheServerItWasInitiatedWith() {
        auto first = std::make_unique<RecordingServer>(App, Topic, Item, QStringLiteral("a"));
        QVERIFY(first->start());
        auto link = DdeConversation::initiate(App, Topic);
        QVERIFY(link && link->advise(Item));
        // Frees the well-known name so that the second server can take it. The second has the same
        // service name but another unique name.
        first->stop();
        RecordingServer second(App, Topic, Item, QStringLiteral("b"));
        QVERIFY(second.start());
        // The old conversation does not slide over to the newcomer.
        QVERIFY(!link->execute(QStringLiteral("000transmit")));
        // The false result alone would not prove that nothing was delivered, so the newcomer's own
        // record is checked. A transmit command reaching the wrong program would key its radio.
        QVERIFY(second.commands().isEmpty());
        auto fresh = DdeConversation::initiate(App, Topic);
        // A new initiate() finds the newcomer, so the earlier refusal belonged to the old link and
        // not to the server.
        QVERIFY(fresh && fresh->execute(QStringLiteral("000transmit")));
        QCOMPARE(second.commands(), QStringList{"000transmit"});
    }

    // Each server has its own connection, so the bus sees two clients asking for one name. The
    // loser's error must contain that name, to tell the user which one is taken.
    void secondServerCannotTakeATakenName() {
        RecordingServer first(App, Topic, Item, QString());
        RecordingServer second(App, Topic, Item, QString());
        QVERIFY(first.start());
        QString error;
        QVERIFY(!second.start(&error));
        QVERIFY2(error.contains(QStringLiteral("org.dde.CI_V_Commander")), qPrintable(error));
    }
};

// Starts the private bus before QApplication is created, so sessionBus() in these tests connects
// to it.
DDE_TEST_MAIN(TestDdeConversation)
#include "test_dde_conversation.moc"
