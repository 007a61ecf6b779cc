// What each fault mode of the simulated wattmeter puts on the wire.

#include "tools/stationsim/meter_fault.h"
#include "tools/stationsim/reply_format.h"

#include <QTest>

using namespace tarvo::stationsim;

// Passes a well-formed reply through applyMeterFault and checks the bytes that come out, and
// checks that fault names convert to values and back. Faults with a fixed effect are listed in a
// table by length and by whether a poller judging the frame alone would take them. The two faults
// with varying output get loops instead, since one sample would prove little. The metatype
// declaration lets MeterFault travel through Qt Test's tables.
Q_DECLARE_METATYPE(MeterFault)

namespace {

// How a poller that accepts exactly 43 characters starting with ';' sees one reply.
bool acceptable(const QByteArray &bytes) {
    return bytes.size() == 43 && bytes.startsWith(';');
}

} // namespace

class TestMeterFault : public QObject {
    Q_OBJECT

private slots:
    void namesRoundTrip();
    void unknownNamesAreRejected_data();
    void unknownNamesAreRejected();
    void wireBytes_data();
    void wireBytes();
    void garbageNeverLooksLikeAReply();
    void garbledDigitKeepsTheFrame();
};

void TestMeterFault::namesRoundTrip() {
    const QStringList names = meterFaultNames();
    QVERIFY(names.contains(QStringLiteral("none")));
    for (const QString &name : names) {
        // The optional is dereferenced only after this check, because a failing QVERIFY2 returns
        // from the test.
        const auto fault = meterFaultFromName(name);
        QVERIFY2(fault.has_value(), qPrintable(name));
        QCOMPARE(meterFaultName(*fault), name);
    }
}

void TestMeterFault::unknownNamesAreRejected_data() {
    QTest::addColumn<QString>("name");
    // Names must match exactly: case and surrounding blanks count, and an empty name does not fall
    // back to "none".
    QTest::newRow("empty") << QString();
    QTest::newRow("capitalised") << QStringLiteral("Silent");
    QTest::newRow("padded") << QStringLiteral(" none");
    QTest::newRow("made up") << QStringLiteral("smoke");
}

void TestMeterFault::unknownNamesAreRejected() {
    QFETCH(QString, name);
    QVERIFY(!meterFaultFromName(name).has_value());
}

void TestMeterFault::wireBytes_data() {
    QTest::addColumn<MeterFault>("fault");
    QTest::addColumn<quint64>("index");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("none") << MeterFault::None << quint64(0) << 43 << true;
    QTest::newRow("late (delayed elsewhere)") << MeterFault::Late << quint64(0) << 43 << true;
    QTest::newRow("silent") << MeterFault::Silent << quint64(0) << 0 << false;
    QTest::newRow("short") << MeterFault::Short << quint64(0) << 42 << false;
    QTest::newRow("newline") << MeterFault::Newline << quint64(0) << 44 << false;
    QTest::newRow("garbage") << MeterFault::Garbage << quint64(0) << 43 << false;
    // The index decides: replies 0 and 2 pass unchanged, reply 1 is spoiled.
    QTest::newRow("alternate, first") << MeterFault::Alternate << quint64(0) << 43 << true;
    QTest::newRow("alternate, second") << MeterFault::Alternate << quint64(1) << 43 << false;
    QTest::newRow("alternate, third") << MeterFault::Alternate << quint64(2) << 43 << true;
}

void TestMeterFault::wireBytes() {
    QFETCH(MeterFault, fault);
    QFETCH(quint64, index);
    QFETCH(int, length);
    QFETCH(bool, accepted);

    const QByteArray reply = formatReply({10, 57.2, 4.8, 57, 4.8, 40, 1.15});
    const QByteArray wire = applyMeterFault(reply, fault, index);
    QCOMPARE(wire.size(), length);
    QCOMPARE(acceptable(wire), accepted);
    // The frame check would let a changed digit through, so an accepted reply is also compared
    // byte for byte.
    if (accepted)
        QCOMPARE(wire, reply);
    if (fault == MeterFault::Short)
        QCOMPARE(wire, reply.left(42));
    if (fault == MeterFault::Newline)
        QCOMPARE(wire, reply + "\r");
}

void TestMeterFault::garbageNeverLooksLikeAReply() {
    // Random bytes: try enough of them that a ';' in front would have turned up.
    const QByteArray reply = formatReply({});
    // If the first byte were drawn evenly from all 256 values, about 8 of 2000 replies would start
    // with ';', and the chance of seeing none would be roughly 0.04 %.
    for (int i = 0; i < 2000; ++i)
        QVERIFY(!applyMeterFault(reply, MeterFault::Garbage, 0).startsWith(';'));
}

void TestMeterFault::garbledDigitKeepsTheFrame() {
    // Only the content is wrong: a poller that looks at the frame alone would take it.
    const QByteArray reply = formatReply({10, 57.2, 4.8, 57, 4.8, 40, 1.15});
    for (int i = 0; i < 500; ++i) {
        const QByteArray wire = applyMeterFault(reply, MeterFault::Digits, quint64(i));
        QVERIFY(acceptable(wire));
        QList<qsizetype> changed;
        for (qsizetype at = 0; at < reply.size(); ++at)
            if (wire[at] != reply[at])
                changed << at;
        // Exactly one position may differ. The frame check above has already fixed the length at
        // 43, so a lost or added byte cannot pass for a change.
        QCOMPARE(changed.size(), 1);
        const qsizetype at = changed.first();
        QVERIFY2(reply[at] >= '0' && reply[at] <= '9', qPrintable(QString::number(at)));
        // Not in R (22-26) or X (28-33), and nothing that still reads as part of a number.
        QVERIFY(!(at >= 21 && at <= 32));
        QVERIFY2(!QByteArray("0123456789 -.").contains(wire[at]), wire.constData());
    }
}

QTEST_GUILESS_MAIN(TestMeterFault)
#include "test_meter_fault.moc"
