// The shared rig object as parties see it on the bus: start values, what each method stores
// and raises, the fixed-length texts, and the declared interface.

#include <QDBusMessage>
#include <QXmlStreamReader>
#include <QtTest>

#include "qelbridge/interface/qelbridge_names.h"
#include "rig_fixture.h"

using namespace qelbridge;

// Calls the shared rig over the bus as a subscribed party and compares the replies, the events and
// the stored values with tables of expected ones. Qt Test first runs a slot's _data twin to fill
// the table, then runs the slot once per row with init and cleanup around it. Rows can therefore
// compare against start values and the complete event list, provided the fixture begins each one
// with a fresh rig and no events. Several checks read the full property map before and after an
// action, so a side effect on an unrelated property shows up too.
class TestRigObject : public QObject {
    Q_OBJECT
    RigFixture f;

private slots:
    void init() { QVERIFY(f.setUp()); }
    void cleanup() { f.tearDown(); }

    void startValues_data();
    void startValues();
    void methodStoresThenRaisesOneEvent_data();
    void methodStoresThenRaisesOneEvent();
    void propertyWriteStoresAndRaisesNothing_data();
    void propertyWriteStoresAndRaisesNothing();
    void badPropertyWriteIsRefusedAndChangesNothing_data();
    void badPropertyWriteIsRefusedAndChangesNothing();
    void introspectionCarriesTypeLibrary_data();
    void introspectionCarriesTypeLibrary();
};

// One row per property: 44 integers, 8 doubles, 3 free texts, 4 fixed-length texts and 2 singles
// make 61, the size that startValues demands of the whole map. A property added to the rig needs a
// row here and a higher count there. The C++ type inside the expected variant matters as much as
// its value.
void TestRigObject::startValues_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    const QStringList longs = {"Mode",       "Filter",        "VFO",           "Split",
                               "CAT",        "SMeter",        "Mirla",         "AutoMode",
                               "Memory",     "LockedDial",    "RXClar",        "TXClar",
                               "PTT",        "Tuner",         "RPT",           "RPTOffset",
                               "StepOpFreq", "Band",          "MirlaWindow",   "lData1",
                               "lData2",     "Dual",          "NewRXClar",     "NewPTT",
                               "NewTXClar",  "NewLockedDial", "NewTuner",      "NewWindowState",
                               "NewMemory",  "NewRPT",        "NewRPTOffset",  "NewStepOpFreq",
                               "NewBand",    "NewlData1",     "NewlData2",     "NewMirlaWindow",
                               "NewMode",    "NewFilter",     "NewVFO",        "NewSplit",
                               "NewStep",    "NewAutoMode",   "NewMonitoring", "NewDual"};
    for (const QString &name : longs)
        QTest::newRow(qPrintable(name)) << name << QVariant(0);
    for (const char *name : {"Freq", "TXFreq", "ClarOffset", "dData", "NewClarOffset", "NewTXFreq",
                             "NewFreq", "NewdData"})
        QTest::newRow(name) << QString::fromLatin1(name) << QVariant(0.0);
    for (const char *name : {"sData", "NewsData", "Transceiver"})
        QTest::newRow(name) << QString::fromLatin1(name) << QVariant(QString());
    // Fixed-length texts start as blanks at full length, 12 for call signs and 30 for comments,
    // where the free texts above start with no characters.
    QTest::newRow("CallSign") << "CallSign" << QVariant(QString(12, ' '));
    QTest::newRow("NewCallSign") << "NewCallSign" << QVariant(QString(12, ' '));
    QTest::newRow("Comment") << "Comment" << QVariant(QString(30, ' '));
    QTest::newRow("NewComment") << "NewComment" << QVariant(QString(30, ' '));
    // The u suffix makes the variant unsigned, and the type check in startValues tells that apart
    // from the signed zeros.
    QTest::newRow("PTTReport") << "PTTReport" << QVariant(0u);
    QTest::newRow("RigControl") << "RigControl" << QVariant(0);
}

void TestRigObject::startValues() {
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    const QVariantMap all = rigProperties(f.party, f.rig);
    QCOMPARE(all.size(), 61); // the 59 of the rig-control program and the broker's 2
    // This comes before the value checks because value() on a missing key gives an invalid
    // variant; here the failure names the property instead.
    QVERIFY2(all.contains(property), qPrintable(property));
    // Types are compared on their own because QVariant equality converts between numbers: an int 0
    // equals a double 0.0, so the value check alone would let a wrongly typed property pass.
    QCOMPARE(all.value(property).metaType(), expected.metaType());
    QCOMPARE(all.value(property), expected);
}

// The stores column lists just the properties a method may change, with the values expected
// afterwards; an empty map means the method raises its event and changes nothing. The row name
// doubles as the method name sent on the bus.
void TestRigObject::methodStoresThenRaisesOneEvent_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QVariantMap>("stores");
    QTest::addColumn<QString>("event");
    const QString sp = QStringLiteral(" ");
    auto row = [](const char *method, QVariantList args, QVariantMap stores, const char *event) {
        QTest::newRow(method) << QString::fromLatin1(method) << args << stores
                              << QString::fromLatin1(event);
    };
    row("SetData", {7, -8, 2.5, QStringLiteral("text")},
        {{"NewlData1", 7}, {"NewlData2", -8}, {"NewdData", 2.5}, {"NewsData", "text"}},
        "RaiseData");
    row("SetMirlaWindow", {2}, {{"NewMirlaWindow", 2}}, "RaiseMirlaWindow");
    row("SetUpdated", {}, {}, "RaiseUpdated");
    row("SetBand", {5}, {{"NewBand", 5}}, "RaiseBand");
    row("ResetSMeter", {}, {}, "RaiseResetSMeter");
    row("SetStepOpFreq", {-1}, {{"NewStepOpFreq", -1}}, "RaiseStepOpFreq");
    row("SetTXFreq", {14.205}, {{"NewTXFreq", 14.205}}, "RaiseTXFreq");
    // The arguments land in the order offset, then RPT. The two values differ so that a swap would
    // be noticed.
    row("SetRPT", {600, -1}, {{"NewRPTOffset", 600}, {"NewRPT", -1}}, "RaiseRPT");
    row("SetTuner", {2}, {{"NewTuner", 2}}, "RaiseTuner");
    row("SetPTT", {1}, {{"NewPTT", 1}}, "RaisePTT");
    row("SetClarifier", {1.5, 1, 0}, {{"NewClarOffset", 1.5}, {"NewRXClar", 1}, {"NewTXClar", 0}},
        "RaiseClarifier");
    row("UpDown", {-5}, {{"NewStep", -5}}, "RaiseUpDown");
    row("SetDial", {1}, {{"NewLockedDial", 1}}, "RaiseDial");
    row("SetMemory", {42}, {{"NewMemory", 42}}, "RaiseMemory");
    // This event goes by the bare name OK, without the Raise prefix the other rows have.
    row("SetOK", {}, {}, "OK");
    row("SetWindowState", {3}, {{"NewWindowState", 3}}, "RaiseWindowState");
    row("Refresh", {}, {}, "RaiseRefresh");
    row("SetAutoMode", {9}, {{"NewAutoMode", 9}}, "RaiseAutoMode");
    // The value goes to Mirla itself; there is no NewMirla among the properties.
    row("SetMirla", {1}, {{"Mirla", 1}}, "RaiseMirla");
    row("SetVFOM", {}, {}, "RaiseVFOM");
    row("SetAeqB", {}, {}, "RaiseAeqB");
    // Both texts are padded to their fixed length: 6 characters plus 6 blanks make 12, and 5 plus
    // 25 make 30.
    row("SetSpot", {14.025, QStringLiteral("DL1ABC"), QStringLiteral("cq dx")},
        {{"NewFreq", 14.025},
         {"NewCallSign", QStringLiteral("DL1ABC") + sp.repeated(6)},
         {"NewComment", QStringLiteral("cq dx") + sp.repeated(25)}},
        "RaiseSpot");
    row("SetSplit", {1}, {{"NewSplit", 1}}, "RaiseSplit");
    row("SetVFO", {2}, {{"NewVFO", 2}}, "RaiseVFO");
    row("SetComment", {QStringLiteral("hi")},
        {{"NewComment", QStringLiteral("hi") + sp.repeated(28)}}, "RaiseComment");
    // 15 characters go in and the first 12 are kept, so "/AB" is dropped.
    row("SetCallSign", {QStringLiteral("DL1ABC/P/QRP/AB")}, {{"NewCallSign", "DL1ABC/P/QRP"}},
        "RaiseCallSign");
    row("SetFilter", {4}, {{"NewFilter", 4}}, "RaiseFilter");
    row("SetMode", {99}, {{"NewMode", 99}}, "RaiseMode");
    row("SetFreq", {14.2}, {{"NewFreq", 14.2}}, "RaiseFreq");
    row("SetMonitoring", {1}, {{"NewMonitoring", 1}}, "RaiseMonitoring");
    row("SetDual", {3}, {{"NewDual", 3}}, "RaiseDual");
}

void TestRigObject::methodStoresThenRaisesOneEvent() {
    QFETCH(QString, method);
    QFETCH(QVariantList, args);
    QFETCH(QVariantMap, stores);
    QFETCH(QString, event);
    // The snapshot has to be taken before the call, as it supplies the expected value for
    // everything the row does not list.
    const QVariantMap before = rigProperties(f.party, f.rig);

    const QDBusMessage reply = callRig(f.party, f.rig, method, args);
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    QVERIFY(reply.arguments().isEmpty());
    // The caller is subscribed: the event reached it before its call returned.
    QCOMPARE(f.events, QStringList{event});

    const QVariantMap after = rigProperties(f.party, f.rig);
    // Each property is expected to hold the value from stores if listed there, otherwise its old
    // one. For SetFreq with 14.2, NewFreq must become 14.2 while Freq must still be 0, which shows
    // that a request leaves the current value alone.
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QVariant expected = stores.value(it.key(), it.value());
        QVERIFY2(after.value(it.key()) == expected,
                 qPrintable(it.key() + ": " + after.value(it.key()).toString()));
    }
}

// Written and read-back values are separate columns because the fixed-length texts are cut or
// padded on the way in. Lengths count 16-bit units: in the last row 11 letters and a surrogate
// pair make 13, so a plain cut at 12 would keep half the pair. The pair is dropped whole and one
// blank fills the 12th place.
void TestRigObject::propertyWriteStoresAndRaisesNothing_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QVariant>("readBack");
    const QString sp = QStringLiteral(" ");
    QTest::newRow("NewFreq") << "NewFreq" << QVariant(14.2) << QVariant(14.2);
    QTest::newRow("Freq") << "Freq" << QVariant(7.0301) << QVariant(7.0301);
    // Numbers are stored as given, with no range check or clamping.
    QTest::newRow("Mode out of range") << "Mode" << QVariant(-12345) << QVariant(-12345);
    QTest::newRow("Transceiver") << "Transceiver" << QVariant("FT-1000MP") << QVariant("FT-1000MP");
    const QString longText = QStringLiteral("x").repeated(500);
    QTest::newRow("sData any length") << "sData" << QVariant(longText) << QVariant(longText);
    QTest::newRow("CallSign empty")
        << "CallSign" << QVariant(QString()) << QVariant(sp.repeated(12));
    QTest::newRow("CallSign cut at 12")
        << "CallSign" << QVariant("OE3ABC/MM/123456") << QVariant("OE3ABC/MM/12");
    QTest::newRow("Comment padded to 30")
        << "Comment" << QVariant("ab") << QVariant("ab" + sp.repeated(28));
    // 23 characters go in, and the cut to 12 leaves K1 and 10 of its blanks; they are not trimmed
    // on reading.
    QTest::newRow("NewCallSign keeps trailing blanks")
        << "NewCallSign" << QVariant("K1 " + sp.repeated(20)) << QVariant("K1" + sp.repeated(10));
    // A character outside the 16-bit range is never cut in half at the 12th place.
    QTest::newRow("NewCallSign surrogate pair at the cut")
        << "NewCallSign"
        << QVariant(QStringLiteral("ABCDEFGHIJK") + QString::fromUtf8("\xF0\x9F\x93\xA1"))
        << QVariant(QStringLiteral("ABCDEFGHIJK "));
}

// Silence is shown without waiting. SetOK stores nothing, and its event arrives before its call
// returns, so an event from the property write would stand ahead of OK in the list and fail the
// comparison.
void TestRigObject::propertyWriteStoresAndRaisesNothing() {
    QFETCH(QString, property);
    QFETCH(QVariant, written);
    QFETCH(QVariant, readBack);
    QCOMPARE(setRigProperty(f.party, f.rig, property, written).type(), QDBusMessage::ReplyMessage);
    QCOMPARE(rigProperty(f.party, f.rig, property), readBack);
    callRig(f.party, f.rig, "SetOK"); // the next event shows that none came before it
    QCOMPARE(f.events, QStringList{"OK"});
}

void TestRigObject::badPropertyWriteIsRefusedAndChangesNothing_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("written");
    QTest::newRow("text into a double") << "Freq" << QVariant("fourteen");
    QTest::newRow("no such property") << "Frequency" << QVariant(14.0);
}

// Comparing whole maps covers both rows: a refused value must not alter the named property or
// another one, and an unknown name must not appear as a new entry.
void TestRigObject::badPropertyWriteIsRefusedAndChangesNothing() {
    QFETCH(QString, property);
    QFETCH(QVariant, written);
    const QVariantMap before = rigProperties(f.party, f.rig);
    QCOMPARE(setRigProperty(f.party, f.rig, property, written).type(), QDBusMessage::ErrorMessage);
    QCOMPARE(rigProperties(f.party, f.rig), before);
}

// The path column holds the words "connector" and "rig" in place of real paths, because this slot
// runs before init has set up the fixture for its rows. The test slot swaps in the actual paths.
void TestRigObject::introspectionCarriesTypeLibrary_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member"); // empty: the interface itself
    QTest::addColumn<QString>("annotation");
    QTest::addColumn<QString>("value");
    // Annotation values are compared as exact text, so braces, letter case and the 0x prefix
    // count.
    QTest::newRow("type library") << "/" << kBridgeInterface << ""
                                  << "org.qelbridge.TypeLibrary.Uuid"
                                  << "{3F7B2C16-92D4-4E0A-B5C8-1D6E4A7F0936}";
    QTest::newRow("type library version") << "/" << kBridgeInterface << ""
                                          << "org.qelbridge.TypeLibrary.Version"
                                          << "38.3";
    QTest::newRow("connector class") << "connector" << kConnectorInterface << ""
                                     << "org.qelbridge.ClassId"
                                     << "{3F7B2C13-92D4-4E0A-B5C8-1D6E4A7F0936}";
    QTest::newRow("connector QelMan") << "connector" << kConnectorInterface << "QelMan"
                                      << "org.qelbridge.DispId"
                                      << "0x68030000";
    QTest::newRow("rig interface") << "rig" << kRigInterface << ""
                                   << "org.qelbridge.InterfaceId"
                                   << "{E45D0A71-6C38-4B92-8F1E-27C9B3A56D04}";
    QTest::newRow("SetFreq") << "rig" << kRigInterface << "SetFreq"
                             << "org.qelbridge.DispId"
                             << "0x600300E6";
    QTest::newRow("Freq") << "rig" << kRigInterface << "Freq"
                          << "org.qelbridge.DispId"
                          << "0x68030092";
    QTest::newRow("Dual") << "rig" << kRigInterface << "Dual"
                          << "org.qelbridge.DispId"
                          << "0x680300EB";
}

void TestRigObject::introspectionCarriesTypeLibrary() {
    QFETCH(QString, path);
    QFETCH(QString, interface);
    QFETCH(QString, member);
    QFETCH(QString, annotation);
    QFETCH(QString, value);
    const QString objectPath = path == "connector" ? f.connector : path == "rig" ? f.rig : path;
    const QDBusMessage reply = callBroker(
        f.party, objectPath, "org.freedesktop.DBus.Introspectable", QStringLiteral("Introspect"));
    QXmlStreamReader xml(reply.arguments().value(0).toString());
    QString currentInterface, currentMember, found;
    // The loop ends at the first match. atEnd() also turns true on a parse error, so a reply that
    // is not valid XML leaves found empty and fails the final comparison instead of looping on.
    while (!xml.atEnd() && found.isEmpty()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.attributes().value("name").toString();
        if (xml.name() == u"interface") {
            currentInterface = name;
            // Without this reset, an annotation on the new interface would be credited to the last
            // member of the previous one. End tags are not tracked, so an interface's own
            // annotations are matched only if they precede its first method or property.
            currentMember.clear();
        } else if (xml.name() == u"method" || xml.name() == u"property") {
            currentMember = name;
        } else if (xml.name() == u"annotation" && currentInterface == interface &&
                   currentMember == member && name == annotation) {
            found = xml.attributes().value("value").toString();
        }
    }
    QCOMPARE(found, value);
}

// The guiless main creates a QCoreApplication, which gives Qt D-Bus its event loop without needing
// a display.
QTEST_GUILESS_MAIN(TestRigObject)
#include "test_rig_object.moc"
