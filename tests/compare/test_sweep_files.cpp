// Reading saved sweeps back for comparison: our CSV export and one-port Touchstone files.
#include "tarvoplot/compare/sweep_csv_reader.h"
#include "tarvoplot/compare/sweep_file.h"
#include "tarvoplot/compare/touchstone_reader.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <complex>
#include <numbers>

using namespace tarvo;

namespace {

// A sweep with a different impedance at every point, reactance of both signs.
SweepDataSet knownSweep() {
    // The arrays are used from index 1. Resistance runs from 29.5 to 96 and reactance from -46.75
    // to 46, changing sign between points 4 and 5. The SWR values, 1.1 to 1.8, are not worked out
    // from the impedance, so a CSV reader that recalculated SWR instead of reading it would fail.
    SweepDataSet data;
    // Both ends count: 0.35 / 0.05 gives 7 steps and so 8 points. Several tests state that 8
    // outright, among them the [Number of Frequencies] line of a Touchstone 2 file, so a change of
    // range has to reach them too.
    data.SetRange(14.0, 14.35, 0.05); // 8 points
    for (int i = 1; i <= data.PointCount; ++i) {
        data.Resistance[i] = 20 + 9.5 * i;
        data.Reactance[i] = -60 + 13.25 * i;
        data.ZMagnitude[i] = std::hypot(data.Resistance[i], data.Reactance[i]);
        data.SwrValues[i] = 1 + 0.1 * i;
    }
    data.MarkAllMeasured();
    return data;
}

// S11 of a point against 50 ohms.
std::complex<double> s11(const SweepDataSet &data, int i) {
    // With knownSweep the result is never 0, because no point has exactly 50 ohms resistance. That
    // matters to the DB form, where the logarithm of 0 would be written as minus infinity.
    const std::complex<double> z(data.Resistance[i], data.Reactance[i]);
    return (z - 50.0) / (z + 50.0);
}

// The default of 6 digits would round S11 too coarsely for the tolerances of 1e-6 and 1e-9 used
// below; 15 significant digits keep the round trip well inside them.
QByteArray num(double v) {
    return QByteArray::number(v, 'g', 15);
}

// How each S11 pair is written: real and imaginary part, magnitude and angle, or decibels and
// angle. Angles are in degrees. The test table carries the value as an int and casts it back.
enum class Form { RI, MA, DB };

// A one-port Touchstone file of the sweep, written as an analyser would in the given form.
QByteArray touchstone(const SweepDataSet &data, const QByteArray &optionLine, Form form,
                      double hzPerUnit) {
    // The option line is copied in as given and not checked against form and hzPerUnit, so the
    // caller must keep the three in step. With "# KHZ S MA R 50", for instance, hzPerUnit is 1e3
    // and 14 MHz is written as 14000.
    QByteArray out = "! made by hand for the test\n!\n" + optionLine + "\n";
    for (int i = 1; i <= data.PointCount; ++i) {
        const std::complex<double> g = s11(data, i);
        const double deg = std::arg(g) * 180 / std::numbers::pi;
        const double hz = data.PointFrequency(i) * 1e6;
        QByteArray pair;
        // The forms also differ in what separates the two numbers, one space, a tab or two spaces,
        // so the reader has to accept any run of blanks.
        switch (form) {
        case Form::RI:
            pair = num(g.real()) + " " + num(g.imag());
            break;
        case Form::MA:
            pair = num(std::abs(g)) + "\t" + num(deg);
            break;
        case Form::DB:
            // S11 is a voltage ratio, hence the factor 20: a magnitude of 0.1 is written as -20.
            pair = num(20 * std::log10(std::abs(g))) + "  " + num(deg);
            break;
        }
        out += num(hz / hzPerUnit) + " " + pair + (i == 3 ? " ! a comment after data\n" : "\n");
        if (i == 4)
            out += "\n"; // blank lines count for nothing
    }
    return out;
}

} // namespace

// Most tests write a sweep as text, read it back and compare it with the source, or feed in text
// that must be refused. Where a slot has a partner ending in _data, Qt Test fills the table from
// it first and then runs the slot once for each row. SweepDataSet counts from 1 and the points
// read from 0, which is why the loops use i - 1.
class TestSweepFiles : public QObject {
    Q_OBJECT
private slots:
    void csvBackGivesTheSameValues() {
        const SweepDataSet data = knownSweep();
        const SweepFileRead read = ReadSweepCsv(SweepCsv(data));
        QVERIFY2(read.ok(), qPrintable(read.error ? read.error->message : QString()));
        QCOMPARE(read.points.size(), size_t(data.PointCount));
        for (int i = 1; i <= data.PointCount; ++i) {
            const ReferencePoint &p = read.points[size_t(i - 1)];
            QVERIFY(qAbs(p.mhz - data.PointFrequency(i)) < 1e-6);
            // QCOMPARE on doubles allows a relative difference of about 1e-12. The CSV holds these
            // columns themselves, so no conversion error has to be allowed for, unlike in the
            // Touchstone tests.
            QCOMPARE(p.r, data.Resistance[i]);
            QCOMPARE(p.x, data.Reactance[i]);
            QCOMPARE(p.z, data.ZMagnitude[i]);
            QCOMPARE(p.swr, data.SwrValues[i]);
            // knownSweep sets no power and the export gives it as 0, a known value. That differs
            // from an empty power field, which reads as NaN.
            QCOMPARE(p.power, 0.0);
        }
    }

    void ourTouchstoneExportBackGivesTheSameImpedance() {
        const SweepDataSet data = knownSweep();
        const SweepFileRead read = ReadSweepText(QStringLiteral("x.s1p"), SweepTouchstone(data));
        QVERIFY2(read.ok(), qPrintable(read.error ? read.error->message : QString()));
        QCOMPARE(read.points.size(), size_t(data.PointCount));
        for (int i = 1; i <= data.PointCount; ++i) {
            const ReferencePoint &p = read.points[size_t(i - 1)];
            QVERIFY(qAbs(p.mhz - data.PointFrequency(i)) < 1e-6);
            // The file carries S11, so R and X pass through a conversion and back; the small
            // tolerance covers its rounding.
            QVERIFY(qAbs(p.r - data.Resistance[i]) < 1e-9);
            QVERIFY(qAbs(p.x - data.Reactance[i]) < 1e-9);
        }
    }

    void csvWithWindowsLineEndsAndBlanks() {
        QByteArray csv = SweepCsv(knownSweep());
        csv.replace("\n", "\r\n");
        csv.replace(",", " , ");
        // A byte order mark followed by a blank line stands before the header, so the reader has
        // to pass over both before it judges the columns. The replacements above also leave spaces
        // around every comma and a carriage return at each line end.
        csv.prepend("\xEF\xBB\xBF\r\n");
        const SweepFileRead read = ReadSweepCsv(csv);
        QVERIFY(read.ok());
        QCOMPARE(read.points.size(), size_t(8));
    }

    void touchstoneFormsGiveTheSameImpedance_data() {
        QTest::addColumn<QByteArray>("optionLine");
        QTest::addColumn<int>("form");
        QTest::addColumn<double>("hzPerUnit");
        QTest::newRow("RI, Hz") << QByteArray("# HZ S RI R 50") << int(Form::RI) << 1.0;
        QTest::newRow("MA, kHz") << QByteArray("# KHZ S MA R 50") << int(Form::MA) << 1e3;
        QTest::newRow("DB, MHz") << QByteArray("# MHZ S DB R 50") << int(Form::DB) << 1e6;
        QTest::newRow("DB, GHz") << QByteArray("# GHz S dB R 50") << int(Form::DB) << 1e9;
        QTest::newRow("lower case, any order")
            << QByteArray("#ri r 50 mhz s") << int(Form::RI) << 1e6;
        QTest::newRow("defaults: GHz, S, MA, R 50") << QByteArray("#") << int(Form::MA) << 1e9;
        // An exclamation mark makes this line a comment, so the file has no option line and the
        // same defaults apply as after a bare "#".
        QTest::newRow("no option line at all") << QByteArray("!") << int(Form::MA) << 1e9;
        // Only the first option line counts. Were the second obeyed, 14 MHz would be read as 14 Hz
        // and the impedance worked out against 75 ohms.
        QTest::newRow("a second option line changes nothing")
            << QByteArray("# MHZ S RI R 50\n# HZ S DB R 75") << int(Form::RI) << 1e6;
    }
    void touchstoneFormsGiveTheSameImpedance() {
        QFETCH(QByteArray, optionLine);
        QFETCH(int, form);
        QFETCH(double, hzPerUnit);
        const SweepDataSet data = knownSweep();
        const QByteArray text = touchstone(data, optionLine, Form(form), hzPerUnit);
        // S11 is turned back into an impedance whichever form it came in, so one set of expected
        // values serves every row.
        const SweepFileRead read = ReadSweepText(QStringLiteral("antenna.s1p"), text);
        QVERIFY2(read.ok(), qPrintable(read.error ? read.error->message : QString()));
        QCOMPARE(read.points.size(), size_t(data.PointCount));
        for (int i = 1; i <= data.PointCount; ++i) {
            const ReferencePoint &p = read.points[size_t(i - 1)];
            QVERIFY(qAbs(p.mhz - data.PointFrequency(i)) < 1e-9);
            QVERIFY2(qAbs(p.r - data.Resistance[i]) < 1e-6, qPrintable(QString::number(p.r)));
            QVERIFY2(qAbs(p.x - data.Reactance[i]) < 1e-6, qPrintable(QString::number(p.x)));
            QVERIFY(std::isnan(p.power)); // a Touchstone file carries no power
        }
    }

    // What a reference point makes of its impedance, against the meter's 50 ohms.
    // Touchstone 2 one-port files as analysers and scikit-rf write them: the keywords in
    // any letter case, an information block, the reference on its own line, comments.
    void touchstone2GivesTheSameImpedance_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<double>("referenceOhms");
        QTest::newRow("the keywords it needs")
            << QByteArray("[Version] 2.0\n# MHz S RI R 50\n[Number of Ports] 1\n[Network Data]\n")
            << QByteArray("[End]\n") << 50.0;
        // The block between [Begin Information] and [End Information] holds a number line that
        // would be wrong as data and must be skipped. The line after [END] would fail too if it
        // were still read. The stated count of 8 has to match knownSweep.
        QTest::newRow("all the keywords a one-port file may hold")
            << QByteArray("! written by an analyser\n[Version] 2.0\n# MHz S RI R 50\n"
                          "[Number of Ports] 1\n[Number of Frequencies] 8\n[Reference] 50\n"
                          "[Matrix Format] Full\n[Begin Information]\n[Anything] 3 4\n"
                          "1 2 3 4 5\n[End Information]\n[Network Data] ! S11\n")
            << QByteArray("[END]\n! after the end nothing counts\n14 x y z\n") << 50.0;
        // The option line says 50 ohms and [Reference] says 75. The data are written against 75,
        // so the impedances come out right only if [Reference] overrides the option line.
        QTest::newRow("lower case, reference on the next line, 2.1")
            << QByteArray("[version] 2.1\n# mhz s ri r 50\n[number of ports] 1\n"
                          "[reference]\n75\n[network data]\n")
            << QByteArray("[end]") << 75.0;
    }
    void touchstone2GivesTheSameImpedance() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(double, referenceOhms);
        const SweepDataSet data = knownSweep();
        QByteArray lines;
        for (int i = 1; i <= data.PointCount; ++i) {
            const std::complex<double> z(data.Resistance[i], data.Reactance[i]);
            // S11 is taken against the row's own reference here, which the s11 helper cannot do
            // because it is fixed to 50 ohms.
            const std::complex<double> g = (z - referenceOhms) / (z + referenceOhms);
            lines += num(data.PointFrequency(i)) + " " + num(g.real()) + " " + num(g.imag()) + "\n";
        }
        const SweepFileRead read = ReadSweepText("dipole.ts", before + lines + after);
        QVERIFY2(read.ok(), qPrintable(read.error ? read.error->message : QString()));
        QCOMPARE(read.points.size(), size_t(data.PointCount));
        for (int i = 1; i <= data.PointCount; ++i) {
            QVERIFY(qAbs(read.points[i - 1].mhz - data.PointFrequency(i)) < 1e-9);
            QVERIFY(qAbs(read.points[i - 1].r - data.Resistance[i]) < 1e-9);
            QVERIFY(qAbs(read.points[i - 1].x - data.Reactance[i]) < 1e-9);
        }
    }

    void outsideTheRangeIsTold() {
        ReferenceSweep sweep{QStringLiteral("forty.s1p"), {}};
        for (double mhz : {7.0, 7.1, 7.2})
            sweep.points.push_back(ReferencePointFromImpedance(mhz, 50, 0));
        // The points span 7.0 to 7.2 MHz and the range starts at 14, so the two do not meet and a
        // note is due. It must name the file and both spans with three decimals.
        const auto note = OutsideRangeNote(sweep, 14.0, 14.35);
        QVERIFY(note);
        QVERIFY2(note->contains("forty.s1p") && note->contains("14.000 to 14.350 MHz") &&
                     note->contains("from 7.000 to 7.200 MHz"),
                 qPrintable(*note));
        // A line across the range, and a point on its edge, are drawn.
        QVERIFY(!OutsideRangeNote(sweep, 7.15, 7.18));
        // The spans share only the frequency 7.2, so the comparison has to include the ends.
        QVERIFY(!OutsideRangeNote(sweep, 7.2, 14.0));
        QVERIFY(OutsideRangeNote(sweep, 6.0, 6.99));
    }

    void derivedValues_data() {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("swr");
        QTest::addColumn<double>("returnLoss");
        QTest::addColumn<double>("phase");
        // A perfect match reflects nothing and its return loss would be infinite; the value is
        // held at 50 instead.
        QTest::newRow("matched") << 50.0 << 0.0 << 1.0 << 50.0 << 0.0;
        // The reflection is 50/150 = 1/3, so the SWR is (1 + 1/3) / (1 - 1/3) = 2 and the return
        // loss 20 log10(3) = 9.54 dB. A load of 25 ohms reflects 25/75, the same third, and gives
        // the same figures.
        QTest::newRow("100 ohms") << 100.0 << 0.0 << 2.0 << 9.5424250943932 << 0.0;
        QTest::newRow("25 ohms") << 25.0 << 0.0 << 2.0 << 9.5424250943932 << 0.0;
        // The magnitude of the reflection is 50 / 111.8 = 0.447, which gives an SWR of 2.618 and a
        // return loss of 6.99 dB. The phase is the angle of the impedance, atan2(-50, 50) = -45
        // degrees, not the angle of S11.
        QTest::newRow("50 - j50") << 50.0 << -50.0 << 2.6180339887499 << 6.9897000433602 << -45.0;
    }
    void derivedValues() {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, swr);
        QFETCH(double, returnLoss);
        QFETCH(double, phase);
        const ReferencePoint p = ReferencePointFromImpedance(14.2, r, x);
        QVERIFY2(qAbs(p.swr - swr) < 1e-9, qPrintable(QString::number(p.swr, 'g', 15)));
        QVERIFY2(qAbs(p.returnLoss - returnLoss) < 1e-9,
                 qPrintable(QString::number(p.returnLoss, 'g', 15)));
        QVERIFY(qAbs(p.phase - phase) < 1e-9);
        QVERIFY(qAbs(p.z - std::hypot(r, x)) < 1e-9);
    }

    // An S11 with no finite impedance leaves R and X both unknown, never one of them made up
    // (an open circuit once read as R unknown, X 0), and the next line still reads.
    void noFiniteImpedance_data() {
        QTest::addColumn<QByteArray>("text"); // the second line is a 50-ohm load
        // The impedance is 50 (1 + S11) / (1 - S11), so an S11 of exactly 1 divides by zero.
        QTest::newRow("open circuit") << QByteArray("# MHZ S RI R 50\n14.0 1 0\n14.1 0 0\n");
        // Here the divisor is not zero, but 100 / 1e-307 is 1e309, above the largest double of
        // about 1.8e308. A test for S11 = 1 alone would miss this case.
        QTest::newRow("next to an open circuit")
            << QByteArray("# MHZ S RI R 50\n14.0 1 1e-307\n14.1 0 0\n");
        // 7000 dB is a magnitude of 10^350, which overflows. At -400 dB it is 10^-20, too small to
        // change 1 when added, so the second line reads as 50 ohms.
        QTest::newRow("beyond a double")
            << QByteArray("# MHZ S DB R 50\n14.0 7000 0\n14.1 -400 0\n");
    }
    void noFiniteImpedance() {
        QFETCH(QByteArray, text);
        const SweepFileRead read = ReadTouchstone(text);
        QVERIFY(read.ok());
        QCOMPARE(read.points.size(), size_t(2));
        QVERIFY(std::isnan(read.points[0].r));
        QVERIFY(std::isnan(read.points[0].x));
        QCOMPARE(read.points[1].r, 50.0);
    }

    void otherReferenceResistance() {
        // S11 = 0 against 75 ohms is a 75-ohm load.
        const SweepFileRead read = ReadTouchstone("# MHZ S RI R 75\n14.0 0 0\n");
        QVERIFY(read.ok());
        QCOMPARE(read.points[0].r, 75.0);
        // The file's reference serves only to recover the impedance. SWR is then worked out
        // against 50 ohms, so 75 / 50 gives 1.5, where the file's own reference would give 1.
        QVERIFY(qAbs(read.points[0].swr - 1.5) < 1e-12);
    }

    // Our CSV as it is saved: comment lines first, points without a reading kept as a
    // frequency with empty values, an unknown power empty. Every name reads it as CSV.
    void csvWithCommentsAndGaps_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow(".csv") << "dipole.csv";
        QTest::newRow("no ending") << "dipole";
        QTest::newRow(".txt") << "dipole.txt";
    }
    void csvWithCommentsAndGaps() {
        QFETCH(QString, name);
        // The second comment line is in quotes, as CSV needs for text with commas in it, so the
        // comment mark has to be recognised behind a quote as well. A blank line before the header
        // is passed over.
        const QByteArray text = "# Program: Tarvo Plot\n\"# Range: 14.000–14.100 MHz, 50 kHz\"\n"
                                "\r\n" +
                                SweepCsvHeader() +
                                "\n14,50,0,50,0,1,0,50,40\n14.05,,,,,,,,\n"
                                "14.1,25,0,25,0,2,0.33,9.5,\n";
        const SweepFileRead read = ReadSweepText(name, text);
        QVERIFY2(read.ok(), qPrintable(read.error ? read.error->message : QString()));
        QCOMPARE(read.points.size(), size_t(2));
        // The 14.05 line has a frequency and eight empty fields, so it goes into unreadMhz and not
        // into points. That is why the 14.1 line is points[1].
        QCOMPARE(read.unreadMhz, std::vector<double>{14.05});
        QCOMPARE(read.points[0].power, 40.0);
        QCOMPARE(read.points[1].r, 25.0);
        // Power is the last field and may be empty on its own; it then reads as NaN, not 0, while
        // the rest of the line still counts.
        QVERIFY(std::isnan(read.points[1].power));
    }

    // Our own export of a sweep with a point without a reading can be compared: the point is
    // simply not drawn.
    void ownExportWithAPointWithoutReading() {
        SweepDataSet data = knownSweep();
        // Index 3 counts from 1, so this is the 14.10 MHz point. It must leave points, which drops
        // to 7, and show up in unreadMhz with its frequency.
        data.WithoutReading[3] = true;
        const SweepFileRead read = ReadSweepText(QStringLiteral("x.csv"), SweepCsv(data));
        QVERIFY2(read.ok(), qPrintable(read.error ? read.error->message : QString()));
        QCOMPARE(read.points.size(), size_t(data.PointCount - 1));
        QCOMPARE(read.unreadMhz.size(), size_t(1));
        QVERIFY(qAbs(read.unreadMhz[0] - data.PointFrequency(3)) < 1e-9);
    }

    // Each row gives a file name, its text, the line the error must point to and a piece of the
    // message. Lines count from 1, with comments and blank lines included; 0 means the file as a
    // whole is refused, by its name or its size.
    void badFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        const QByteArray header = SweepCsvHeader() + "\n";
        const QByteArray good = "14.0,50,0,50,0,1,0,50,40\n";

        QTest::newRow("empty CSV") << "a.csv" << QByteArray() << 1 << "the file is empty";
        QTest::newRow("blank CSV")
            << "a.csv" << QByteArray(" \n\t\r\n") << 1 << "the file is empty";
        QTest::newRow("empty s1p") << "a.s1p" << QByteArray() << 1 << "the file is empty";
        QTest::newRow("wrong columns") << "a.csv" << QByteArray("freq,swr\n14.0,1.2\n") << 1
                                       << "the columns are not those of a sweep";
        // The length is passed because the data start with a zero byte. Without it the array would
        // end there and the row would test an empty file instead.
        QTest::newRow("binary") << "a.csv" << QByteArray("\x00\x01\x02\xff", 4) << 1
                                << "the columns are not those of a sweep";
        QTest::newRow("text for a number") << "a.csv" << header + "14.0,50,0,50,0,abc,0,0,0\n"
                                           << 2 << "text where a number belongs (\"abc\")";
        QTest::newRow("empty field") << "a.csv" << header + good + "14.05,50,0,50,0,,0,0,0\n"
                                     << 3 << "text where a number belongs (\"\")";
        QTest::newRow("a value short") << "a.csv" << header + good + "14.05,50,0,50,0,1,0,50\n"
                                       << 3 << "8 values where a sweep line has 9";
        QTest::newRow("infinity") << "a.csv" << header + "14.0,inf,0,50,0,1,0,50,40\n"
                                  << 2 << "text where a number belongs (\"inf\")";
        QTest::newRow("NaN") << "a.csv" << header + "14.0,50,nan,50,0,1,0,50,40\n"
                             << 2 << "text where a number belongs (\"nan\")";
        QTest::newRow("header only") << "a.csv" << header << 1 << "the file holds no sweep points";
        // Only a line with all eight values empty is a point without a reading. The single 50
        // makes this one a damaged line.
        QTest::newRow("one value empty beside the frequency")
            << "a.csv" << header + "14.0,,,,,,,50,\n"
            << 2 << "text where a number belongs (\"\")";
        QTest::newRow("a line of ours without its comment mark")
            << "a.csv"
            << "# Name: x\nNote: y\n" + header + good << 2
            << "the columns are not those of a sweep";
        QTest::newRow("comments and no header")
            << "a.csv" << QByteArray("# Name: x\n# MHZ S RI R 50\n14 0 0\n") << 3
            << "the columns are not those of a sweep";
        // Fields are split at commas only. "14,0;50;..." has one comma and so counts as 2 values.
        QTest::newRow("decimal comma") << "a.csv" << header + "14,0;50;0;50;0;1;0;50;40\n"
                                       << 2 << "2 values where a sweep line has 9";

        QTest::newRow("unknown option") << "a.s1p" << QByteArray("! x\n# GHZ S XY R 50\n1 0 0\n")
                                        << 2 << "the option line cannot be read at \"XY\"";
        QTest::newRow("Z parameters") << "a.s1p" << QByteArray("# MHZ Z RI R 50\n14 1 0\n") << 1
                                      << "only S parameters can be read";
        QTest::newRow("R without a value") << "a.s1p" << QByteArray("# MHZ S RI R\n14 1 0\n") << 1
                                           << "R needs a resistance above 0 ohms";
        QTest::newRow("R of 0") << "a.s1p" << QByteArray("# MHZ S RI R 0\n14 1 0\n") << 1
                                << "R needs a resistance above 0 ohms";
        QTest::newRow("text in data")
            << "a.s1p" << QByteArray("# MHZ S RI R 50\n14.0 0.1 0\n14.1 0.1 x1\n") << 3
            << "text where a number belongs (\"x1\")";
        // A two-port line has a frequency and four pairs, 1 + 2 * 4 = 9 numbers. The count alone
        // gives it away, whatever the file is called.
        QTest::newRow("a two-port line")
            << "a.s1p" << QByteArray("# MHZ S RI R 50\n14 1 0 0 0 0 0 1 0\n") << 2
            << "a 2-port file: only one-port sweeps can be compared";
        // The file's name settles it before any line is read: the text here would pass as a
        // one-port file. The next row shows that the letter case of the ending makes no
        // difference.
        QTest::newRow("named .s2p") << "amp.s2p" << QByteArray("# MHZ S RI R 50\n14 1 0\n") << 0
                                    << "a 2-port file: only one-port sweeps can be compared";
        QTest::newRow("named .S4P") << "amp.S4P" << QByteArray("! four\n") << 0
                                    << "a 4-port file: only one-port sweeps can be compared";
        // A three-port matrix is written a row at a time, so its first line has a frequency and
        // three pairs, 7 numbers.
        QTest::newRow("a three-port line")
            << "a.s1p" << QByteArray("# MHZ S RI R 50\n14 1 0 0 0 0 0\n") << 2
            << "a 3-port file: only one-port sweeps can be compared";
        const QByteArray v2 = "[Version] 2.0\n# MHz S RI R 50\n";
        QTest::newRow("v2: two ports")
            << "a.ts" << v2 + "[Number of Ports] 2\n"
            << 3 << "a 2-port file: only one-port sweeps can be compared";
        QTest::newRow("v2: two-port keyword")
            << "a.ts" << v2 + "[Number of Ports] 1\n[Two-Port Data Order] 12_21\n"
            << 4 << "a 2-port file: only one-port sweeps can be compared";
        QTest::newRow("v2: mixed mode")
            << "a.ts" << v2 + "[Number of Ports] 1\n[Mixed-Mode Order] D1,2\n"
            << 4 << "mixed-mode parameters";
        QTest::newRow("v2: no port count") << "a.ts" << v2 + "[Network Data]\n14 0 0\n[End]\n"
                                           << 3 << "[Network Data] comes before [Number of Ports]";
        QTest::newRow("v2: ports not a number") << "a.ts" << v2 + "[Number of Ports] one\n"
                                                << 3 << "[Number of Ports] needs a whole number";
        QTest::newRow("v2: data outside [Network Data]")
            << "a.ts" << v2 + "[Number of Ports] 1\n14 0 0\n"
            << 4 << "data before [Network Data]";
        QTest::newRow("v2: cut short")
            << "a.ts" << v2 + "[Number of Ports] 1\n[Network Data]\n14 0 0\n14.1 0 0\n"
            << 6 << "the file ends before [End]";
        QTest::newRow("v2: frequency count")
            << "a.ts"
            << v2 + "[Number of Ports] 1\n[Number of Frequencies] 3\n[Network Data]\n"
                    "14 0 0\n14.1 0 0\n[End]\n"
            << 8 << "[Number of Frequencies] says 3, the file holds 2";
        QTest::newRow("v2: version 3") << "a.ts" << QByteArray("[Version] 3.0\n") << 1
                                       << "Touchstone version \"3.0\" cannot be read";
        QTest::newRow("v2 keyword without [Version]")
            << "a.s1p" << QByteArray("# MHZ S RI R 50\n[Number of Ports] 1\n") << 2
            << "belongs to Touchstone 2 files";
        QTest::newRow("v2: reference of 0") << "a.ts" << v2 + "[Number of Ports] 1\n[Reference] 0\n"
                                            << 4 << "[Reference] needs one resistance above 0 ohms";
        QTest::newRow("S11 missing") << "a.s1p" << QByteArray("# MHZ S RI R 50\n14 1\n") << 2
                                     << "2 values where a one-port line has 3";
        QTest::newRow("frequency falls")
            << "a.s1p" << QByteArray("# MHZ S RI R 50\n14.1 0 0\n14.0 0 0\n") << 3
            << "the frequency does not rise";
        QTest::newRow("option line after data")
            << "a.s1p" << QByteArray("14.0 0.5 0\n# MHZ S RI R 50\n") << 2
            << "the option line comes after the data";
        QTest::newRow("comments only") << "a.s1p" << QByteArray("! one\n# MHZ S RI R 50\n! two\n")
                                       << 3 << "the file ends before any frequency line";
        QTest::newRow("Touchstone 2, nothing after [Version]")
            << "a.s1p" << QByteArray("[Version] 2.0\n") << 1 << "the file ends before [End]";
        QTest::newRow("a Touchstone file named .csv")
            << "a.csv" << QByteArray("! saved as csv\n# MHZ S RI R 50\n14 0 abc\n") << 3
            << "text where a number belongs (\"abc\")";
        // One byte over the limit. The size has to be checked before the content, or the row would
        // report wrong columns instead.
        QTest::newRow("too large CSV")
            << "a.csv" << QByteArray(MaxSweepFileBytes + 1, '1') << 0 << "the file is too large";
        QTest::newRow("too large s1p")
            << "a.s1p" << QByteArray(MaxSweepFileBytes + 1, '!') << 0 << "the file is too large";
    }
    void badFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        const SweepFileRead read = ReadSweepText(name, text);
        // This has to come first: QVERIFY leaves the test when it fails, so read.error is not used
        // below unless there is an error.
        QVERIFY(!read.ok());
        QVERIFY(read.points.empty());
        QCOMPARE(read.error->line, line);
        QVERIFY2(read.error->message.contains(message),
                 qPrintable(read.error ? read.error->message : QString()));
    }

    void loadingNamesTheFileAndLine() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dipole.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SweepCsvHeader() + "\n14.0,50,0,50,0,abc,0,0,0\n");
        // Closing writes the buffered text to disk; LoadReferenceSweep opens the file by its path
        // and would otherwise see less than was written.
        file.close();
        QString message;
        QVERIFY(!LoadReferenceSweep(path, &message));
        // The message uses the file's name without its folder and adds the line number to the
        // reader's own text.
        QCOMPARE(message, QStringLiteral("dipole.csv is not a sweep: line 2: text where a number "
                                         "belongs (\"abc\")."));

        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(SweepCsv(knownSweep()));
        file.close();
        const auto loaded = LoadReferenceSweep(path, &message);
        QVERIFY(loaded);
        // The same file now holds a whole sweep, and its name without the folder becomes the name
        // of the loaded sweep.
        QCOMPARE(loaded->name, QStringLiteral("dipole.csv"));
        QCOMPARE(loaded->points.size(), size_t(8));
    }

    void filesThatCannotBeRead() {
        QTemporaryDir dir;
        QString message;
        QVERIFY(!LoadReferenceSweep(dir.filePath(QStringLiteral("gone.s1p")), &message));
        QVERIFY2(message.startsWith(QStringLiteral("Cannot open gone.s1p")), qPrintable(message));
        // The path of a folder exists, so it needs a message of its own rather than the one for a
        // missing file.
        QVERIFY(!LoadReferenceSweep(dir.path(), &message));
        QVERIFY2(message.contains(QStringLiteral("folder")), qPrintable(message));

        const QString big = dir.filePath(QStringLiteral("huge.csv"));
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SweepCsv(knownSweep()));
        // A valid sweep followed by blank lines would read well if it were smaller. The line ends
        // alone fill the limit, so the sweep in front takes the file over it and size is the only
        // ground for refusal.
        file.write(QByteArray(MaxSweepFileBytes, '\n'));
        file.close();
        QVERIFY(!LoadReferenceSweep(big, &message));
        QCOMPARE(message, QStringLiteral("huge.csv is not a sweep: it is larger than 32 MB."));

        // A device without a size is read no further than the limit.
        QVERIFY(!LoadReferenceSweep(QStringLiteral("/dev/zero"), &message));
        QCOMPARE(message, QStringLiteral("zero is not a sweep: it is larger than 32 MB."));
    }
};

// Nothing here uses widgets or an event loop, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestSweepFiles)
#include "test_sweep_files.moc"
