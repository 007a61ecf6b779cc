// The one-line summary of a sweep: lowest SWR and the band below 2.0.
#include "tarvoplot/sweep/sweep_summary.h"

#include <QtTest>
#include <cmath>
#include <complex>
#include <numbers>

using namespace tarvo;

namespace {

// Readings of a purely resistive load (R = 50 SWR), whose reflection coefficient gives back
// the SWR exactly.
std::vector<SwrReading> readings(double firstMhz, double stepMhz, const QList<double> &swr) {
    std::vector<SwrReading> out;
    for (int i = 0; i < swr.size(); ++i)
        out.push_back({firstMhz + stepMhz * i, swr[i], i + 1, 50 * swr[i], 0});
    return out;
}

// An antenna whose R stays put while X runs through zero at `resonance`, read as the meter
// reads it: |Z| to the ohm, the phase to the degree, the SWR to two decimals.
std::vector<SwrReading> meterReadings(double firstMhz, double stepMhz, int count, double r,
                                      double ohmsPerKhz, double resonance) {
    std::vector<SwrReading> out;
    for (int i = 0; i < count; ++i) {
        const double mhz = firstMhz + stepMhz * i;
        const std::complex<double> z(r, ohmsPerKhz * (mhz - resonance) * 1000);
        const double magnitude = std::round(std::abs(z));
        const double degrees = std::round(std::arg(z) * 180 / std::numbers::pi);
        const double gamma = std::abs((z - 50.0) / (z + 50.0));
        const double swr = std::round((1 + gamma) / (1 - gamma) * 100) / 100;
        out.push_back({mhz, swr, i + 1, magnitude * std::cos(degrees / 57.3),
                       magnitude * std::sin(degrees / 57.3)});
    }
    return out;
}

MeterValues meterWithSwr(double swr) {
    MeterValues m;
    m.MeterZ = 50 * swr;
    m.MeterR = 50 * swr;
    m.MeterSWR = SwrFixed::fromDouble(swr);
    return m;
}

} // namespace

class TestSweepSummary : public QObject {
    Q_OBJECT
private slots:
    void summaryLine_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("step");
        QTest::addColumn<QList<double>>("swr");
        QTest::addColumn<QString>("line");

        QTest::newRow("the example: crossings between points")
            << 13.95 << 0.05 << QList<double>{2.7, 1.7, 1.4, 1.2, 1.05, 1.2, 1.5, 1.8, 2.3}
            << "Minimum SWR 1.05 at 14.150 MHz; SWR below 2.0 from 13.985 to 14.320 MHz (335 kHz)";
        QTest::newRow("crossings inside, a third and a half of a step")
            << 14.0 << 0.1 << QList<double>{3.0, 1.5, 1.05, 1.5, 2.5}
            << "Minimum SWR 1.05 at 14.200 MHz; SWR below 2.0 from 14.067 to 14.350 MHz (283 kHz)";
        QTest::newRow("2.0 exactly at a point is the crossing")
            << 14.0 << 0.1 << QList<double>{2.0, 1.5, 1.1, 1.5, 2.0}
            << "Minimum SWR 1.10 at 14.200 MHz; SWR below 2.0 from 14.000 to 14.400 MHz (400 kHz)";
        // 1.2, 1.1, 1.5: a perfect match between the first two points fits them all.
        QTest::newRow("below 2.0 at the first point")
            << 13.9 << 0.1 << QList<double>{1.2, 1.1, 1.5, 3.0}
            << "Minimum SWR 1.00 at 13.964 MHz; SWR below 2.0 from <13.900 to 14.133 MHz (233 kHz)";
        QTest::newRow("below 2.0 at the last point")
            << 14.0 << 0.1 << QList<double>{3.0, 1.8, 1.3}
            << "Minimum SWR 1.30 at 14.200 MHz; SWR below 2.0 from 14.083 to >14.200 MHz (117 kHz)";
        QTest::newRow("below 2.0 over the whole sweep")
            << 14.0 << 0.1 << QList<double>{1.5, 1.2, 1.4}
            << "Minimum SWR 1.20 at 14.112 MHz; SWR below 2.0 from <14.000 to >14.200 MHz (200 "
               "kHz)";
        QTest::newRow("never below 2.0") << 14.0 << 0.05 << QList<double>{3.1, 2.41, 2.6}
                                         << "Minimum SWR 2.38 at 14.064 MHz; SWR never below 2.0";
        QTest::newRow("2.0 is not below 2.0")
            << 14.0 << 0.05 << QList<double>{2.5, 2.0, 2.5}
            << "Minimum SWR 2.00 at 14.050 MHz; SWR never below 2.0";
        QTest::newRow("two dips: the band around the lower one")
            << 14.0 << 0.1 << QList<double>{1.5, 2.5, 1.1, 2.5}
            << "Minimum SWR 1.10 at 14.200 MHz; SWR below 2.0 from 14.136 to 14.264 MHz (129 kHz)";
        QTest::newRow("two equal dips: the first one")
            << 14.0 << 0.1 << QList<double>{2.5, 1.3, 2.5, 1.3, 2.5}
            << "Minimum SWR 1.30 at 14.100 MHz; SWR below 2.0 from 14.042 to 14.158 MHz (117 kHz)";
        QTest::newRow("one reading")
            << 14.0 << 0.05 << QList<double>{1.3}
            << "Minimum SWR 1.30 at 14.000 MHz; SWR below 2.0 from <14.000 to >14.000 MHz (0 kHz)";
    }
    void summaryLine() {
        QFETCH(double, first);
        QFETCH(double, step);
        QFETCH(QList<double>, swr);
        QFETCH(QString, line);
        const auto summary = SummariseSwr(readings(first, step, swr));
        QVERIFY(summary);
        QCOMPARE(SwrSummaryLine(*summary), line);
    }

    void noReadingsNoSummary() { QVERIFY(!SummariseSwr({})); }

    void crossingsAreKeptExactly() {
        const auto summary = SummariseSwr(readings(14.0, 0.1, {3.0, 1.5, 1.05, 1.5, 2.5}));
        QVERIFY(summary && summary->lower && summary->upper);
        QVERIFY(!summary->lower->beyondSweep && !summary->upper->beyondSweep);
        QVERIFY(qAbs(summary->lower->mhz - (14.1 - 0.1 / 3)) < 1e-9);
        QVERIFY(qAbs(summary->upper->mhz - 14.35) < 1e-9);
        QCOMPARE(summary->minimum.element, 3);
    }

    // The meter rounds: over a shallow bottom several points read the same SWR, R and X. The
    // minimum lies where R and X put it, not on the first of the equal readings.
    void minimumFromImpedance_data() {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("ohmsPerKhz");
        QTest::addColumn<QString>("line");
        QTest::newRow("1 kHz steps, flat bottom")
            << 14.10 << 0.001 << 0.2 << "Minimum SWR 1.04 at 14.150 MHz";
        QTest::newRow("grid off the resonance")
            << 14.1003 << 0.001 << 0.2 << "Minimum SWR 1.04 at 14.150 MHz";
        // Coarse steps over a sharp dip find its place; its depth falls between the points.
        QTest::newRow("10 kHz steps, sharp dip") << 14.003 << 0.01 << 3.0 << "at 14.150 MHz;";
    }
    void minimumFromImpedance() {
        QFETCH(double, first);
        QFETCH(double, step);
        QFETCH(double, ohmsPerKhz);
        QFETCH(QString, line);
        const auto r =
            meterReadings(first, step, int(std::lround(0.2 / step)) + 1, 48, ohmsPerKhz, 14.15);
        const auto summary = SummariseSwr(r);
        QVERIFY(summary);
        QVERIFY2(SwrSummaryLine(*summary).contains(line), qPrintable(SwrSummaryLine(*summary)));
        QVERIFY(std::fabs(summary->minimum.mhz - 14.15) < 0.0006);
        // Taken from the meter's SWR alone, the first of the equal readings would be lowest.
        size_t firstLowest = 0;
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].swr < r[firstLowest].swr)
                firstLowest = i;
        if (step < 0.005)
            QVERIFY(r[firstLowest].mhz < 14.148);
        // Between the points, never worse than the best of them.
        QVERIFY(summary->minimum.swr <= r[firstLowest].swr + 0.005);
    }

    void zeroReactance_data() {
        QTest::addColumn<QList<double>>("x");
        QTest::addColumn<QList<double>>("r");
        QTest::addColumn<QStringList>("lines");
        const QList<double> r = {40, 44, 48, 52, 56};
        QTest::newRow("through zero between points")
            << QList<double>{-30, -10, 10, 30, 50} << r
            << QStringList{"Resonance (X = 0) at 14.150 MHz, R 46.0 ohm"};
        QTest::newRow("a third of the way") << QList<double>{-30, -5, 10, 30, 50} << r
                                            << QStringList{"Resonance (X = 0) at 14.133 MHz, R "
                                                           "45.3 ohm"};
        QTest::newRow("zero at a run of points: the middle")
            << QList<double>{-20, 0, 0, 0, 20} << r
            << QStringList{"Resonance (X = 0) at 14.200 MHz, R 48.0 ohm"};
        QTest::newRow("downwards too, and twice")
            << QList<double>{20, -20, -5, 5, 9} << r
            << QStringList{"Resonance (X = 0) at 14.050 MHz, R 42.0 ohm",
                           "Resonance (X = 0) at 14.250 MHz, R 50.0 ohm"};
        QTest::newRow("never through zero") << QList<double>{5, 3, 1, 2, 4} << r << QStringList{};
        QTest::newRow("X not known")
            << QList<double>{qQNaN(), qQNaN(), qQNaN(), qQNaN(), qQNaN()} << r << QStringList{};
    }
    void zeroReactance() {
        QFETCH(QList<double>, x);
        QFETCH(QList<double>, r);
        QFETCH(QStringList, lines);
        std::vector<SwrReading> readings;
        for (int i = 0; i < x.size(); ++i)
            readings.push_back({14.0 + 0.1 * i, 1.5, i + 1, r[i], x[i]});
        QStringList got;
        for (const ZeroReactance &zero : FindZeroReactance(readings))
            got << ZeroReactanceLine(zero);
        QCOMPARE(got, lines);
    }

    // What batch prints: the summary, then a line for each resonance.
    void summaryLinesOfADataSet() {
        SweepDataSet data;
        data.SetRange(14.0, 14.2, 0.05); // 5 points
        const QList<double> x = {-30, -10, 10, 30, 50};
        for (int i = 1; i <= 5; ++i) {
            MeterValues m = meterWithSwr(1.2);
            m.MeterR = 46;
            m.MeterX = x[i - 1];
            data.SweepIndex = int16_t(i);
            data.StorePoint(m);
        }
        const QStringList lines = SweepSummaryLines(data);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith("Minimum SWR "), qPrintable(lines[0]));
        QCOMPARE(lines[1], QStringLiteral("Resonance (X = 0) at 14.075 MHz, R 46.0 ohm"));
        QVERIFY(SweepSummaryLines(SweepDataSet()).isEmpty());
    }

    // Only what the sweep measured counts: points it did not reach after a Stop, and a point
    // stored before the meter ever answered (SWR 0), take no part.
    void readingsOfTheDataSet() {
        SweepDataSet data;
        data.SetRange(14.0, 14.35, 0.05); // 8 points
        const QList<double> swr = {2.4, 0, 1.6, 1.2};
        for (int i = 1; i <= swr.size(); ++i) {
            data.SweepIndex = int16_t(i);
            data.StorePoint(meterWithSwr(swr[i - 1]));
        }
        QCOMPARE(data.MeasuredCount, int16_t(4));
        const std::vector<SwrReading> r = SweepReadings(data);
        QCOMPARE(r.size(), size_t(3));
        QCOMPARE(r[0].element, 1);
        QCOMPARE(r[1].element, 3);
        QCOMPARE(r[2].element, 4);
        QCOMPARE(r[2].mhz, data.PointFrequency(4));
        // The reset values of points 5..8 (SWR 1) would otherwise be the minimum.
        QCOMPARE(SwrSummaryLine(*SummariseSwr(r)),
                 QStringLiteral("Minimum SWR 1.20 at 14.150 MHz; SWR below 2.0 from 14.050 to "
                                ">14.150 MHz (100 kHz)"));

        // A point the meter did not answer repeats the reading before it and takes no part.
        data.WithoutReading[4] = true;
        QCOMPARE(SweepReadings(data).size(), size_t(2));

        data.ResetSweep();
        QVERIFY(!data.WithoutReading[4]);
        QVERIFY(SweepReadings(data).empty());
        data.MeasuredCount = 2;
        data.AllocateSweep();
        QVERIFY(SweepReadings(data).empty());
    }
};

QTEST_APPLESS_MAIN(TestSweepSummary)
#include "test_sweep_summary.moc"
