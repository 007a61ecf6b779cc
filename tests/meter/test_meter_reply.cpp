// Accepting, parsing and deriving one wattmeter reply.
#include "tarvoplot/meter/meter_values.h"

#include <QtTest>

using namespace tarvo;

namespace {

// Builds a 43-character reply; fields are given as their column texts.
QByteArray reply(const char *power, const char *z, const char *phase, const char *level,
                 const char *swr) {
    // The pieces add up to 43 characters: 1 for the semicolon, then 7, 5 and 5 for the first three
    // fields with two commas between them, 14 for the fixed middle part, and 4, 1 and 4 for level,
    // comma and SWR.
    QByteArray r = ";";
    // rightJustified pads but does not cut, so a text wider than its column would lengthen the
    // frame and shift each field after it.
    r += QByteArray(power).rightJustified(7, ' ');
    r += ',';
    r += QByteArray(z).rightJustified(5, ' ');
    r += ',';
    r += QByteArray(phase).rightJustified(5, ' ');
    r += QByteArray(",  99.9, 88.8,");
    r += QByteArray(level).rightJustified(4, ' ');
    r += ',';
    r += QByteArray(swr).rightJustified(4, ' ');
    return r;
}

} // namespace

// Qt Test runs a slot once per row of the slot of the same name ending in _data. QFETCH finds a
// column by name, so variable and column names must match. Doubles are compared with a relative
// tolerance, so an expected 0.0 is met only by an exact zero.
class TestMeterReply : public QObject {
    Q_OBJECT
private slots:
    void acceptance_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("accepted");
        const QByteArray good = reply("100.0", "50.0", "0.0", "40.0", "1.00");
        QTest::newRow("43 characters with ;") << good << true;
        // A line end counts towards the length, so it has to be taken off before the reply is
        // offered.
        QTest::newRow("with a line end (44)") << good + "\r" << false;
        QTest::newRow("with CR LF (45)") << good + "\r\n" << false;
        QTest::newRow("short") << good.left(42) << false;
        QTest::newRow("empty") << QByteArray() << false;
        // Dropping the semicolon and adding X keeps the length at 43, so only the first character
        // can cause the refusal.
        QTest::newRow("43 without ;") << QByteArray("X") + good.mid(1) << false;
        QTest::newRow("two replies") << good + good << false;
        // The frame check looks at length and first character alone; whether the fields hold
        // numbers is tested separately in fieldShapes.
        QTest::newRow("garbage of right shape") << QByteArray(";") + QByteArray(42, '\xff') << true;
    }
    void acceptance() {
        QFETCH(QByteArray, data);
        QFETCH(bool, accepted);
        QCOMPARE(IsAcceptedReply(data), accepted);
    }

    void fieldsByColumn() {
        const MeterFields f = ParseReplyFields(reply("1234.5", "70.7", "-45.0", "12.5", "2.25"));
        QCOMPARE(f.power, 1234.5);
        QCOMPARE(f.z, 70.7);
        QCOMPARE(f.phase, -45.0);
        QCOMPARE(f.powerLevel, 12.5);
        // SWR is held as an integer count of ten-thousandths, so 2.25 becomes 22500.
        QCOMPARE(f.swr.count, int64_t(22500));
    }

    void derived_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("rho");
        QTest::addColumn<double>("returnLoss");
        // Rho is (SWR - 1) / (SWR + 1). At SWR 1.00 it is 0, which has no logarithm, so the return
        // loss is expected to be the fixed value 50.
        QTest::newRow("matched") << reply("10", "50.0", "0.0", "40", "1.00") << 50.0 << 0.0 << 0.0
                                 << 50.0;
        QTest::newRow("SWR 2") << reply("10", "25.0", "0.0", "40", "2.00") << 25.0 << 0.0
                               << 1.0 / 3.0 << -20.0 * std::log(1.0 / 3.0) / std::log(10.0);
        QTest::newRow("SWR 3") << reply("10", "150", "0.0", "40", "3") << 150.0 << 0.0 << 0.5
                               << -20.0 * std::log(0.5) / std::log(10.0);
        // The divisor is 57.3, not 180/pi.
        QTest::newRow("capacitive -45")
            << reply("10", "70.7", "-45.0", "40", "1.50")
            << std::fabs(70.7 * std::cos(-45.0 / 57.3)) << 70.7 * std::sin(-45.0 / 57.3) << 0.2
            << -20.0 * std::log(0.2) / std::log(10.0);
        // 90 / 57.3 is slightly less than half pi, so R comes out near 0.0116 rather than 0. The
        // expected value has to use the same divisor to match.
        QTest::newRow("phase 90") << reply("10", "100", "90.0", "40", "1.00")
                                  << std::fabs(100 * std::cos(90 / 57.3))
                                  << 100 * std::sin(90 / 57.3) << 0.0 << 50.0;
        // An SWR of 0.5 gives rho = -0.5 / 1.5 = -1/3. A negative rho has no logarithm either, so
        // the return loss is again 50.
        QTest::newRow("SWR below 1")
            << reply("10", "50", "0", "40", ".50") << 50.0 << 0.0 << -1.0 / 3.0 << 50.0;
    }
    void derived() {
        QFETCH(QByteArray, data);
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, rho);
        QFETCH(double, returnLoss);
        MeterValues v;
        QVERIFY(TakeReply(v, data));
        QCOMPARE(v.MeterR, r);
        QCOMPARE(v.MeterX, x);
        QCOMPARE(v.MeterRho, rho);
        QCOMPARE(v.MeterReturnLoss, returnLoss);
        QCOMPARE(v.LastReply, QString::fromLatin1(data));
    }

    void returnLossOfSwr2IsAboutNinePointFive() {
        MeterValues v;
        QVERIFY(TakeReply(v, reply("10", "25", "0", "40", "2.00")));
        // -20 * log10(1/3) is about 9.542, which becomes 954 after scaling by 100 and rounding.
        QCOMPARE(qRound(v.MeterReturnLoss * 100), 954);
    }

    void minusOneSwrKeepsPreviousDerivedValues() {
        MeterValues v;
        // This first reply leaves rho at (3 - 1) / (3 + 1) = 0.5, the value that must survive the
        // next one.
        QVERIFY(TakeReply(v, reply("10", "100", "0", "40", "3.00")));
        // With SWR -1 the divisor SWR + 1 is zero, so rho and return loss cannot be worked out and
        // stay as they were.
        QVERIFY(TakeReply(v, reply("20", "60", "0", "41", "-1")));
        QCOMPARE(v.MeterSWR.count, int64_t(-10000));
        QCOMPARE(v.MeterRho, 0.5);
        QCOMPARE(v.MeterReturnLoss, -20.0 * std::log(0.5) / std::log(10.0));
        QCOMPARE(v.MeterZ, 60.0); // the reading itself is still taken
        QCOMPARE(v.MeterPower, 20.0);
    }

    void rejectedReplyKeepsValuesButClearsLastReply() {
        MeterValues v;
        QVERIFY(TakeReply(v, reply("10", "100", "0", "40", "3.00")));
        // The added line feed makes 44 characters, so the reply is refused as a whole and none of
        // its nines may reach the values.
        QVERIFY(!TakeReply(v, reply("99", "99", "9", "9", "9.00") + "\n"));
        QVERIFY(v.LastReply.isEmpty());
        QCOMPARE(v.MeterZ, 100.0);
        QCOMPARE(v.MeterSWR.count, int64_t(30000));
    }

    // Line noise that hits a digit leaves the frame whole; only the fields' shapes tell.
    void fieldShapes_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the meter's numbers")
            << reply("1234.5", "70.7", "-45.0", "12.5", "2.25") << true;
        QTest::newRow("no digit before the point") << reply("10", "50", "0", "40", ".50") << true;
        QTest::newRow("whole numbers") << reply("10", "150", "0", "40", "3") << true;
        QTest::newRow("a digit turned letter")
            << reply("1O.0", "50.0", "0.0", "40", "1.00") << false;
        QTest::newRow("a digit turned symbol")
            << reply("10.0", "5#.0", "0.0", "40", "1.00") << false;
        // Blanks that pad a field on the left are fine, but one between the characters of a number
        // is not.
        QTest::newRow("a blank inside the number")
            << reply("10.0", "50.0", "-4 .0", "40", "1.00") << false;
        QTest::newRow("two points") << reply("10.0", "50.0", "0.0", "40", "1..0") << false;
        QTest::newRow("a sign alone") << reply("10.0", "50.0", "0.0", "-", "1.00") << false;
        // The empty text is padded to four blanks, so the frame keeps its 43 characters and only
        // the shape check can refuse it.
        QTest::newRow("empty SWR field") << reply("10", "50", "0", "40", "") << false;
        QTest::newRow("exponent") << reply("10", "50", "0", "40", "9E99") << false;
    }
    void fieldShapes() {
        QFETCH(QByteArray, data);
        QFETCH(bool, accepted);
        QVERIFY(IsAcceptedReply(data)); // the frame is whole in every row
        QCOMPARE(HasMeterNumberShapes(data), accepted);
        // A fresh object for each row means LastReply can only be filled by this very call.
        MeterValues v;
        QCOMPARE(TakeReply(v, data), accepted);
        QCOMPARE(v.LastReply.isEmpty(), !accepted);
    }
};

QTEST_GUILESS_MAIN(TestMeterReply)
#include "test_meter_reply.moc"
