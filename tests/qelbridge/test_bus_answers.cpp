// What the broker answers to calls it cannot serve as asked: unknown objects, interfaces,
// methods and properties, wrong argument types, and the standard interfaces every object has.
// Clients tell these apart by error name (the client library retries on UnknownObject), so the
// names are part of the interface.

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QtTest>

#include "qelbridge/interface/qelbridge_names.h"
#include "rig_fixture.h"

using namespace qelbridge;

namespace {
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

// Both tests are tables of calls: a row names path, interface, member and arguments, and the test
// sends them through callBroker() and compares the error name or the reply signature. The fixture
// is set up anew for each row, so its event log starts afresh.
class TestBusAnswers : public QObject {
    Q_OBJECT
    RigFixture f;

    // QtTest builds the rows before init() runs, when the real object paths are not yet known.
    // Rows therefore say "rig" or "connector", and this puts in the fixture's paths at run time;
    // other text, such as "/QelMan/999", passes through unchanged.
    QString resolve(const QString &path) const {
        return path == "rig" ? f.rig : path == "connector" ? f.connector : path;
    }

private slots:
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    void misuseGetsTheStandardError_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("error");
        const QString rigIf = QString::fromLatin1(kRigInterface);
        const QString unknownObject = QStringLiteral("org.freedesktop.DBus.Error.UnknownObject");
        const QString unknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
        const QString unknownInterface =
            QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface");
        const QString invalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
        const QString unknownProperty =
            QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");
        // Properties.Set takes its value as a D-Bus variant. A bare double would change the call's
        // signature, and the row would then test the signature check and not the property.
        auto var = [](const QVariant &v) { return QVariant::fromValue(QDBusVariant(v)); };

        QTest::newRow("no such object")
            << "/QelMan/999" << rigIf << "SetFreq" << QVariantList{14.0} << unknownObject;
        QTest::newRow("released connector path")
            << "/QelConnector/999" << QString::fromLatin1(kConnectorInterface) << "QelMan"
            << QVariantList{} << unknownObject;
        QTest::newRow("no such method")
            << "rig" << rigIf << "SetFrequency" << QVariantList{14.0} << unknownMethod;
        QTest::newRow("no such interface") << "rig"
                                           << "org.example.Nothing"
                                           << "SetFreq" << QVariantList{14.0} << unknownInterface;
        // Methods are matched by name and argument types together, so a wrong type gets
        // UnknownMethod and not InvalidArgs. The two rows after this one do the same for the
        // number of arguments.
        QTest::newRow("text where a double goes")
            << "rig" << rigIf << "SetFreq" << QVariantList{QStringLiteral("14")} << unknownMethod;
        QTest::newRow("argument missing")
            << "rig" << rigIf << "SetRPT" << QVariantList{5} << unknownMethod;
        QTest::newRow("argument too many")
            << "rig" << rigIf << "SetFreq" << QVariantList{14.0, 1} << unknownMethod;
        // The interface does exist in the broker, but on connectors. What counts is what the
        // addressed object offers.
        QTest::newRow("connector method on the rig")
            << "rig" << QString::fromLatin1(kConnectorInterface) << "QelMan" << QVariantList{}
            << unknownInterface;
        QTest::newRow("get: no such property")
            << "rig" << kProperties << "Get" << QVariantList{rigIf, QStringLiteral("Frequency")}
            << unknownProperty;
        QTest::newRow("get: no such interface")
            << "rig" << kProperties << "Get"
            << QVariantList{QStringLiteral("org.example.Nothing"), QStringLiteral("Freq")}
            << unknownInterface;
        // One string where Get takes two: the signature is checked before the interface or
        // property is looked up.
        QTest::newRow("get: wrong signature")
            << "rig" << kProperties << "Get" << QVariantList{rigIf} << unknownMethod;
        QTest::newRow("set: no such property")
            << "rig" << kProperties << "Set"
            << QVariantList{rigIf, QStringLiteral("Frequency"), var(14.0)} << unknownProperty;
        // Here the signature is right, since a variant may carry anything, and only its content
        // does not fit. That is why this gets InvalidArgs while text passed to SetFreq gets
        // UnknownMethod.
        QTest::newRow("set: text into a double")
            << "rig" << kProperties << "Set"
            << QVariantList{rigIf, QStringLiteral("Freq"), var(QStringLiteral("x"))} << invalidArgs;
        QTest::newRow("set: no such interface")
            << "rig" << kProperties << "Set"
            << QVariantList{QStringLiteral("org.example.Nothing"), QStringLiteral("Freq"),
                            var(14.0)}
            << unknownInterface;
        QTest::newRow("get all: no such interface")
            << "rig" << kProperties << "GetAll" << QVariantList{QStringLiteral("org.example.No")}
            << unknownInterface;
        // The text looks like a path but travels as a string, and D-Bus has a separate type for
        // object paths. The signature does not match, so the method counts as unknown.
        QTest::newRow("advise: not a path")
            << "rig" << rigIf << "Advise" << QVariantList{QStringLiteral("/receiver")}
            << unknownMethod;
    }
    void misuseGetsTheStandardError() {
        QFETCH(QString, path);
        QFETCH(QString, interface);
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(QString, error);
        const QDBusMessage reply =
            callBroker(f.party, resolve(path), qPrintable(interface), member, args);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        // Only the presence of a text is checked. Its wording is free to change, the error name is
        // not.
        QVERIFY(!reply.errorMessage().isEmpty());
        // Nothing was raised, and the broker still serves.
        QCOMPARE(callRig(f.party, f.rig, QStringLiteral("SetOK")).type(),
                 QDBusMessage::ReplyMessage);
        // The log covers the refused call as well: a SetFreq that had taken effect in spite of its
        // error would stand ahead of "OK".
        QCOMPARE(f.events, QStringList{"OK"});
    }

    void standardInterfacesAnswer_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("args");
        // The reply's D-Bus type signature: empty for no value, s for a string, o for an object
        // path, v for a variant, and a{sv} for a map from names to variants.
        QTest::addColumn<QString>("signature");
        QTest::newRow("ping") << "rig"
                              << "org.freedesktop.DBus.Peer"
                              << "Ping" << QVariantList{} << "";
        QTest::newRow("machine id") << "/"
                                    << "org.freedesktop.DBus.Peer"
                                    << "GetMachineId" << QVariantList{} << "s";
        QTest::newRow("introspect root") << "/"
                                         << "org.freedesktop.DBus.Introspectable"
                                         << "Introspect" << QVariantList{} << "s";
        QTest::newRow("get all, any interface")
            << "rig" << kProperties << "GetAll" << QVariantList{QString()} << "a{sv}";
        QTest::newRow("get, any interface")
            << "rig" << kProperties << "Get" << QVariantList{QString(), QStringLiteral("Freq")}
            << "v";
        // D-Bus lets a method call leave out its interface, so the object has to find the method
        // by its name. The next row asks the same of a connector.
        QTest::newRow("method without interface") << "rig"
                                                  << ""
                                                  << "SetFreq" << QVariantList{14.1} << "";
        QTest::newRow("connector without interface") << "connector"
                                                     << ""
                                                     << "QelMan" << QVariantList{} << "o";
    }
    void standardInterfacesAnswer() {
        QFETCH(QString, path);
        QFETCH(QString, interface);
        QFETCH(QString, member);
        QFETCH(QVariantList, args);
        QFETCH(QString, signature);
        const QDBusMessage reply =
            callBroker(f.party, resolve(path), qPrintable(interface), member, args);
        // QVERIFY2 rather than QCOMPARE, so that a failing row prints the broker's own error text.
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QCOMPARE(reply.signature(), signature);
    }

    // The tree below the root lists the rig objects alive, so a bus browser can walk it; the
    // connectors are their creators' own and answer only at their paths.
    void introspectionListsChildren() {
        const QDBusMessage root =
            callBroker(f.party, QStringLiteral("/"), "org.freedesktop.DBus.Introspectable",
                       QStringLiteral("Introspect"));
        // Child nodes are named relative to the object asked, hence "QelMan" without a leading
        // slash.
        QVERIFY(root.arguments().value(0).toString().contains("<node name=\"QelMan\"/>"));
        QVERIFY(root.arguments().value(0).toString().contains("<node name=\"QelConnector\"/>"));
        const QDBusMessage rigs =
            callBroker(f.party, QStringLiteral("/QelMan"), "org.freedesktop.DBus.Introspectable",
                       QStringLiteral("Introspect"));
        QCOMPARE(rigs.type(), QDBusMessage::ReplyMessage);
        // Takes the last part of the rig's path, so "/QelMan/1" would be looked for as node "1".
        QVERIFY(rigs.arguments().value(0).toString().contains("<node name=\"" +
                                                              f.rig.section('/', -1) + "\"/>"));
        const QDBusMessage connectors =
            callBroker(f.party, QStringLiteral("/QelConnector"),
                       "org.freedesktop.DBus.Introspectable", QStringLiteral("Introspect"));
        QCOMPARE(connectors.type(), QDBusMessage::ReplyMessage);
        // The fixture holds a live connector at this moment, so the missing child node means that
        // connectors are left out, not that there are none.
        QVERIFY(!connectors.arguments().value(0).toString().contains("<node name="));
        const QDBusMessage connector =
            callBroker(f.party, f.connector, "org.freedesktop.DBus.Introspectable",
                       QStringLiteral("Introspect"));
        // Left out of the listing, the connector still describes itself to its owner, who knows
        // the path.
        QVERIFY(connector.arguments().value(0).toString().contains(kConnectorInterface));
    }
};

QTEST_GUILESS_MAIN(TestBusAnswers)
#include "test_bus_answers.moc"
