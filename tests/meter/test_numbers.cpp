// Number helpers: leading numbers, rounding, the readout patterns and DoubleFromString.
#include "tarvoplot/meter/format_pattern.h"
#include "tarvoplot/meter/numbers.h"

#include <QtTest>
#include <cfloat>

using namespace tarvo;

// Rows pair an input with the exact result wanted, so each row name states the rule it pins down.
// Doubles are compared with a relative tolerance, not bit by bit.
class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "14.35" << 14.35;
        QTest::newRow("blanks before") << "   42" << 42.0;
        // Blanks are skipped even between digits and around the point, so this reads as 12.5.
        QTest::newRow("blanks inside") << " 1 2 . 5 " << 12.5;
        QTest::newRow("tabs and line feeds") << "\t-\n3.25" << -3.25;
        QTest::newRow("trailing text") << "50 kHz" << 50.0;
        QTest::newRow("letters only") << "Baud" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // Without a single digit there is no number, and the result is 0 rather than an error.
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "7." << 7.0;
        QTest::newRow("plus sign") << "+8" << 8.0;
        QTest::newRow("exponent E") << "1.5E3" << 1500.0;
        QTest::newRow("exponent D") << "2D-2" << 0.02;
        QTest::newRow("exponent with sign and blanks") << "2 e + 2" << 200.0;
        // An exponent counts only if it has digits; otherwise the mantissa read so far stands.
        QTest::newRow("incomplete exponent") << "3E" << 3.0;
        QTest::newRow("exponent without digits") << "3E+x" << 3.0;
        QTest::newRow("comma is not a point") << "14,35" << 14.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        // Tabs and line feeds are skipped like blanks, but a carriage return ends the number, so
        // the 6 is not read.
        QTest::newRow("carriage return stops") << "5\r6" << 5.0;
        // A value too large for a double becomes the largest finite one, so callers do not receive
        // infinity.
        QTest::newRow("overflow clamps") << "1E999" << DBL_MAX;
        QTest::newRow("negative overflow clamps") << "-9e99999999" << -DBL_MAX;
        // The exponent has seven digits but is worth 1. Judging its size by digit count alone
        // would wrongly clamp this to the maximum.
        QTest::newRow("exponent's leading zeros do not count") << "1E0000001" << 10.0;
        QTest::newRow("negative exponent with leading zeros") << "25E-00000002" << 0.25;
        QTest::newRow("exponent of zeros only") << "4E0000000" << 4.0;
        QTest::newRow("long exponent still underflows") << "1E-0001234567" << 0.0;
        QTest::newRow("exponent with leading zeros") << "1E0000002" << 100.0;
        // The mantissa is 1 followed by 300 zeros and the exponent takes those 300 places off
        // again, leaving 1. Cutting either part short would change the result.
        QTest::newRow("long mantissa, long exponent")
            << "1" + QString(300, u'0') + "E-0000000300" << 1.0;
        QTest::newRow("meter field with blanks") << "  1.50" << 1.5;
    }
    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(LeadingNumber(text), expected);
    }

    void leadingNumberOfHugeText() {
        // One huge line of digits must not crash or take long.
        const QString digits(200000, u'9');
        QCOMPARE(LeadingNumber(digits), DBL_MAX);
        QCOMPARE(LeadingNumber(QString(200000, u' ')), 0.0);
    }

    // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Other values go to the
    // nearest whole number.
    void roundHalfEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.5") << 2.5 << 2.0;
        QTest::newRow("3.5") << 3.5 << 4.0;
        QTest::newRow("-2.5") << -2.5 << -2.0;
        QTest::newRow("-3.5") << -3.5 << -4.0;
        QTest::newRow("0.5") << 0.5 << 0.0;
        QTest::newRow("1.4999") << 1.4999 << 1.0;
        QTest::newRow("1.5001") << 1.5001 << 2.0;
        // A negative zero would pass here too, because it compares equal to 0.0.
        QTest::newRow("-0.4") << -0.4 << 0.0;
        QTest::newRow("8.4999 (points)") << 8.4999999 << 8.0;
    }
    void roundHalfEven() {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(RoundHalfEven(value), expected);
    }

    void roundToInt16Range() {
        int16_t v = 0;
        // The range applies to the rounded value, not the input: 32767.4 lies above the largest
        // int16_t but rounds back into range.
        QVERIFY(RoundToInt16(32767.4, &v));
        QCOMPARE(v, int16_t(32767));
        QVERIFY(RoundToInt16(-32768.0, &v));
        QCOMPARE(v, int16_t(-32768));
        // 32767.5 is a tie between 32767 and the even 32768, so it rounds up and out of range.
        QVERIFY(!RoundToInt16(32767.5, &v)); // rounds to 32768
        QVERIFY(!RoundToInt16(1e30, &v));
        QVERIFY(!RoundToInt16(std::nan(""), &v));
    }

    // A # before the point prints a digit only if there is one, while a 0 forces it: 0.5 gives .5
    // with #.0 and 0.5 with 0.0. The zeros after the point fix the number of decimals.
    void formatPattern_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rounds up") << 123.45 << "###.0"
                                   << "123.5";
        QTest::newRow("no integer digit") << 0.04 << "####.0"
                                          << ".0";
        QTest::newRow("SWR 1.5") << 1.5 << "#.00"
                                 << "1.50";
        QTest::newRow("SWR 0.5") << 0.5 << "#.00"
                                 << ".50";
        QTest::newRow("negative") << -12.34 << "###.0"
                                  << "-12.3";
        // Ties here move away from zero, unlike in RoundHalfEven, so -0.25 becomes -.3 and not
        // -.2.
        QTest::newRow("half away from zero, negative") << -0.25 << "#.0"
                                                       << "-.3";
        // The pattern sets a minimum, not a maximum, for the integer part; no leading digits are
        // lost.
        QTest::newRow("more digits than pattern") << 12345.6 << "###.0"
                                                  << "12345.6";
        QTest::newRow("zero") << 0.0 << "###.0"
                              << ".0";
        QTest::newRow("carry into integer") << 9.96 << "#.0"
                                            << "10.0";
        QTest::newRow("carry from point") << 0.96 << "#.0"
                                          << "1.0";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00. The expected 1.01 comes from rounding the decimal digits.
        QTest::newRow("decimal reading wins") << 1.005 << "#.00"
                                              << "1.01";
        QTest::newRow("frequency 14.05") << 14.05 << "##.000"
                                         << "14.050";
        QTest::newRow("frequency 7.1") << 7.1 << "##.000"
                                       << "7.100";
        QTest::newRow("frequency 14.035") << 14.035 << "##.000"
                                          << "14.035";
        QTest::newRow("tiny") << 1e-9 << "###.0"
                              << ".0";
        // The value is beyond a 64-bit integer, so the digits cannot be produced by way of one.
        QTest::newRow("large") << 1.5e20 << "#.0"
                               << "150000000000000000000.0";
        QTest::newRow("zero digit before point") << 0.5 << "0.0"
                                                 << "0.5";
    }
    void formatPattern() {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(FormatPattern(value, pattern), expected);
    }

    // A comma counts as the decimal point here, whereas LeadingNumber stops at it and reads 14,35
    // as 14.
    void doubleFromString_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("comma") << "14,35" << 14.35;
        QTest::newRow("point") << "14.35" << 14.35;
        QTest::newRow("blanks around") << "  7.1  " << 7.1;
        QTest::newRow("empty box while typing") << "" << 0.0;
        QTest::newRow("trailing unit") << "14.2MHz" << 14.2;
    }
    void doubleFromString() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(DoubleFromString(text), expected);
    }

    void log10() {
        // The expected value is a quotient of natural logarithms, the same form the derived meter
        // values are compared with.
        QCOMPARE(Log10(1000.0), std::log(1000.0) / std::log(10.0));
        QVERIFY(qFuzzyCompare(Log10(100.0), 2.0));
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
