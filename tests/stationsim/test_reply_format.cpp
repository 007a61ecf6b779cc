// The simulated wattmeter's 43-character reply: each field where a reader looks for it.

#include "tools/stationsim/reply_format.h"

#include <QTest>
#include <limits>

using namespace tarvo::stationsim;

namespace {

// A field of the reply by 1-based column numbers, counted from the ';'.
QByteArray columns(const QByteArray &reply, int first, int last) {
    // Both ends are inclusive, so columns 2 to 8 become mid(1, 7). A reply that is too short gives
    // a shorter or empty piece, so the comparison fails instead of reading past the end.
    return reply.mid(first - 1, last - first + 1);
}

} // namespace

// Checks the formatting inside the test process, without a simulator or a port: single fields
// first, then whole replies cut up by column.
class TestReplyFormat : public QObject {
    Q_OBJECT

private slots:
    void fieldFitsItsWidth_data();
    void fieldFitsItsWidth();
    void replyColumns_data();
    void replyColumns();
};

void TestReplyFormat::fieldFitsItsWidth_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    // The expected text includes the padding on the left: 10.0 needs four characters, so a field
    // of seven starts with three blanks.
    QTest::newRow("power") << 10.0 << 7 << 1 << QByteArray("   10.0");
    QTest::newRow("tiny power rounds to zero") << 0.04 << 7 << 1 << QByteArray("    0.0");
    QTest::newRow("negative phase") << -45.0 << 5 << 1 << QByteArray("-45.0");
    // Plain fixed-point formatting would give -0.0 here, because rounding keeps the sign; a value
    // that rounds to zero has to lose it.
    QTest::newRow("no minus zero") << -0.04 << 5 << 1 << QByteArray("  0.0");
    QTest::newRow("no minus zero without decimals") << -0.4 << 4 << 0 << QByteArray("   0");
    QTest::newRow("swr two places") << 1.5 << 4 << 2 << QByteArray("1.50");
    // At two decimals 9.999 becomes 10.00, five characters for a field of four. One decimal has to
    // go, so the length must be judged after rounding, not from the unrounded value.
    QTest::newRow("rounding adds a digit") << 9.999 << 4 << 2 << QByteArray("10.0");
    QTest::newRow("swr above ten") << 12.345 << 4 << 2 << QByteArray("12.3");
    QTest::newRow("swr above hundred") << 123.4 << 4 << 2 << QByteArray(" 123");
    QTest::newRow("widest whole number") << 9999.4 << 4 << 2 << QByteArray("9999");
    QTest::newRow("too large clamps") << 12345.0 << 4 << 2 << QByteArray("9999");
    // The sign takes a column too: with one decimal this is six characters for a field of five, so
    // only the whole number stays and a blank fills the field.
    QTest::newRow("negative drops decimals") << -123.45 << 5 << 1 << QByteArray(" -123");
    QTest::newRow("too negative clamps") << -12345.0 << 5 << 1 << QByteArray("-9999");
    QTest::newRow("huge clamps") << 1e300 << 7 << 1 << QByteArray("9999999");
    QTest::newRow("infinity clamps") << inf << 4 << 2 << QByteArray("9999");
    QTest::newRow("minus infinity clamps") << -inf << 4 << 1 << QByteArray("-999");
    // NaN compares false with any limit, so clamping alone does not give it a readable value.
    QTest::newRow("NaN reads zero")
        << std::numeric_limits<double>::quiet_NaN() << 4 << 1 << QByteArray(" 0.0");
}

void TestReplyFormat::fieldFitsItsWidth() {
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QByteArray, expected);

    QCOMPARE(formatField(value, width, decimals), expected);
}

void TestReplyFormat::replyColumns_data() {
    QTest::addColumn<double>("power");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("phase");
    // r and x go into the reading but have no entry in fields: columns 22 to 26 and 28 to 33 are
    // only checked for readable characters.
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("dbm");
    QTest::addColumn<double>("swr");
    // Expected text of columns 2–8, 10–14, 16–20, 35–38, 40–43.
    QTest::addColumn<QByteArrayList>("fields");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("near resonance") << 10.0 << 57.2 << 4.8 << 57.0 << 4.8 << 40.0 << 1.15
                                    << QByteArrayList{"   10.0", " 57.2", "  4.8", "40.0", "1.15"};
    QTest::newRow("capacitive, high swr")
        << 100.0 << 70.7 << -45.0 << 50.0 << -50.0 << 50.0 << 2.62
        << QByteArrayList{"  100.0", " 70.7", "-45.0", "50.0", "2.62"};
    QTest::newRow("no carrier") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                << QByteArrayList{"    0.0", "  0.0", "  0.0", " 0.0", "0.00"};
    QTest::newRow("legal limit") << 1500.0 << 123.4 << 89.9 << 0.2 << 123.4 << 61.76 << 11.04
                                 << QByteArrayList{" 1500.0", "123.4", " 89.9", "61.8", "11.0"};
    // An infinite value becomes as many nines as its field has columns: five for z, four for swr.
    QTest::newRow("open circuit") << 5.0 << inf << -90.0 << 57.0 << -inf << 37.0 << inf
                                  << QByteArrayList{"    5.0", "99999", "-90.0", "37.0", "9999"};
    // -10.0 is five characters and the dbm field has four, so the decimal is dropped.
    QTest::newRow("under a milliwatt")
        << 0.0001 << 57.0 << 0.0 << 57.0 << 0.0 << -10.0 << 1.14
        << QByteArrayList{"    0.0", " 57.0", "  0.0", " -10", "1.14"};
    QTest::newRow("absurd") << 1e9 << -1e9 << 1e9 << 1e9 << 1e9 << -1e9 << -1e9
                            << QByteArrayList{"9999999", "-9999", "99999", "-999", "-999"};
}

void TestReplyFormat::replyColumns() {
    QFETCH(double, power);
    QFETCH(double, z);
    QFETCH(double, phase);
    QFETCH(double, r);
    QFETCH(double, x);
    QFETCH(double, dbm);
    QFETCH(double, swr);
    QFETCH(QByteArrayList, fields);

    const QByteArray reply = formatReply({power, z, phase, r, x, dbm, swr});
    // The length comes first because a failed QCOMPARE leaves the function, so the indexing below
    // never runs on a shorter reply.
    QCOMPARE(reply.size(), 43);
    QCOMPARE(reply.at(0), ';');
    QCOMPARE(columns(reply, 2, 8), fields[0]);
    QCOMPARE(columns(reply, 10, 14), fields[1]);
    QCOMPARE(columns(reply, 16, 20), fields[2]);
    QCOMPARE(columns(reply, 35, 38), fields[3]);
    QCOMPARE(columns(reply, 40, 43), fields[4]);
    // Blanks between the fields, so no field runs into its neighbour for a reader that
    // takes a few columns too many.
    for (int column : {9, 15, 21, 27, 34, 39})
        QVERIFY2(reply.at(column - 1) == ' ', qPrintable(QString::number(column)));
    // The rest of the reply is readable text: no control characters, no line end.
    for (char c : reply)
        QVERIFY(c >= ' ' && c <= '~');
}

QTEST_GUILESS_MAIN(TestReplyFormat)
#include "test_reply_format.moc"
