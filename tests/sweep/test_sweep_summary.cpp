// The one-line summary of a sweep: lowest SWR and the band below 2.0.
#include "tarvoplot/sweep/sweep_summary.h"

#include <QtTest>

using namespace tarvo;

namespace {

std::vector<SwrReading> readings(double firstMhz, double stepMhz, const QList<double> &swr) {
    std::vector<SwrReading> out;
    for (int i = 0; i < swr.size(); ++i)
        out.push_back({firstMhz + stepMhz * i, swr[i], i + 1});
    return out;
}

MeterValues meterWithSwr(double swr) {
    MeterValues m;
    m.MeterZ = 50;
    m.MeterR = 50;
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
        QTest::newRow("below 2.0 at the first point")
            << 13.9 << 0.1 << QList<double>{1.2, 1.1, 1.5, 3.0}
            << "Minimum SWR 1.10 at 14.000 MHz; SWR below 2.0 from <13.900 to 14.133 MHz (233 kHz)";
        QTest::newRow("below 2.0 at the last point")
            << 14.0 << 0.1 << QList<double>{3.0, 1.8, 1.3}
            << "Minimum SWR 1.30 at 14.200 MHz; SWR below 2.0 from 14.083 to >14.200 MHz (117 kHz)";
        QTest::newRow("below 2.0 over the whole sweep")
            << 14.0 << 0.1 << QList<double>{1.5, 1.2, 1.4}
            << "Minimum SWR 1.20 at 14.100 MHz; SWR below 2.0 from <14.000 to >14.200 MHz (200 "
               "kHz)";
        QTest::newRow("never below 2.0") << 14.0 << 0.05 << QList<double>{3.1, 2.41, 2.6}
                                         << "Minimum SWR 2.41 at 14.050 MHz; SWR never below 2.0";
        QTest::newRow("2.0 is not below 2.0")
            << 14.0 << 0.05 << QList<double>{2.5, 2.0, 2.5}
            << "Minimum SWR 2.00 at 14.050 MHz; SWR never below 2.0";
        QTest::newRow("two dips: the band around the lower one")
            << 14.0 << 0.1 << QList<double>{1.5, 2.5, 1.1, 2.5}
            << "Minimum SWR 1.10 at 14.200 MHz; SWR below 2.0 from 14.136 to 14.264 MHz (129 kHz)";
        QTest::newRow("equal minima: the first one")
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
