// A marker's values read off a sweep, against hand-worked cases.
#include "tarvoplot/sweep/marker_reading.h"

#include <QtTest>
#include <cmath>

using namespace tarvo;

namespace {

// Two measured points around each marker: 14.00 and 14.05 MHz.
SweepDataSet twoPoints(double r0, double x0, double r1, double x1) {
    SweepDataSet data;
    data.SetRange(14.0, 14.05, 0.05);
    MeterValues meter;
    meter.MeterR = r0;
    meter.MeterX = x0;
    data.StoreOutcome(1, PointOutcome::Measured, meter);
    meter.MeterR = r1;
    meter.MeterX = x1;
    data.StoreOutcome(2, PointOutcome::Measured, meter);
    return data;
}

} // namespace

class TestMarkerReading : public QObject {
    Q_OBJECT
private slots:
    void values_data() {
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("swr");
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("microhenry"); // 0: none
        QTest::addColumn<double>("picofarad");  // 0: none
        QTest::addColumn<QString>("line");
        // At 14 MHz, ω = 2π·14e6 = 87.965e6 rad/s.
        // X = +j87.965 Ω is 1 µH; Q = 87.965 / 50. z = 1 + j1.7593: |Γ| = 1.7593 / |2 + j1.7593|
        // = 0.6605, SWR 1.6605 / 0.3395 = 4.89, RL 3.6 dB.
        QTest::newRow("inductive") << 50.0 << 87.9646 << 4.8905 << 1.759 << 1.0 << 0.0
                                   << "Marker 14.000 MHz: R 50.0, X 88.0 ohm, SWR 4.89, RL 3.6 "
                                      "dB, Q 1.76, L 1.000 uH";
        // X = -j113.68 Ω is 100 pF: 1 / (87.965e6 · 113.68) = 1.0e-10 F. z = 0.5 - j2.2736:
        // |Γ| = 2.3280 / 2.7239 = 0.8547, SWR 12.76, RL 1.4 dB.
        QTest::newRow("capacitive") << 25.0 << -113.682 << 12.761 << 4.547 << 0.0 << 100.0
                                    << "Marker 14.000 MHz: R 25.0, X -113.7 ohm, SWR 12.76, RL "
                                       "1.4 dB, Q 4.55, C 100.0 pF";
        // 100 + j0: Γ = 1/3, SWR 2, RL 9.54 dB, no series element.
        QTest::newRow("resistive") << 100.0 << 0.0 << 2.0 << 0.0 << 0.0 << 0.0
                                   << "Marker 14.000 MHz: R 100.0, X 0.0 ohm, SWR 2.00, RL 9.5 "
                                      "dB, Q 0.00";
    }
    void values() {
        QFETCH(double, r);
        QFETCH(double, x);
        QFETCH(double, swr);
        QFETCH(double, q);
        QFETCH(double, microhenry);
        QFETCH(double, picofarad);
        QFETCH(QString, line);
        const auto m = ReadMarker(twoPoints(r, x, r, x), 14.0);
        QVERIFY(m);
        QVERIFY2(std::fabs(m->swr - swr) < 1e-3, qPrintable(QString::number(m->swr)));
        QVERIFY2(std::fabs(m->q - q) < 1e-3, qPrintable(QString::number(m->q)));
        QCOMPARE(m->inductanceUh.has_value(), microhenry > 0);
        QCOMPARE(m->capacitancePf.has_value(), picofarad > 0);
        if (microhenry > 0)
            QVERIFY2(std::fabs(*m->inductanceUh - microhenry) < 1e-4,
                     qPrintable(QString::number(*m->inductanceUh)));
        if (picofarad > 0)
            QVERIFY2(std::fabs(*m->capacitancePf - picofarad) < 1e-2,
                     qPrintable(QString::number(*m->capacitancePf)));
        QCOMPARE(MarkerLine(*m), line);
    }

    // Between two points R and X are interpolated; outside the measured points nothing is read.
    void betweenAndBeyondThePoints() {
        const SweepDataSet data = twoPoints(40, -10, 60, 10);
        const auto middle = ReadMarker(data, 14.025);
        QVERIFY(middle);
        QVERIFY(std::fabs(middle->r - 50) < 1e-9 && std::fabs(middle->x) < 1e-9);
        QVERIFY(std::fabs(middle->swr - 1) < 1e-9);
        QVERIFY(!middle->inductanceUh && !middle->capacitancePf);
        QVERIFY(middle->returnLossDb > 60); // a match: no reflection worth the name
        QVERIFY(!ReadMarker(data, 13.99));
        QVERIFY(!ReadMarker(data, 14.06));
    }

    // A point without a reading is no neighbour: the marker reads across it.
    void pointsWithoutReadingAreSkipped() {
        SweepDataSet data;
        data.SetRange(14.0, 14.1, 0.05);
        MeterValues meter;
        meter.MeterR = 40;
        data.StoreOutcome(1, PointOutcome::Measured, meter);
        data.StoreOutcome(2, PointOutcome::NoReading, meter);
        meter.MeterR = 60;
        data.StoreOutcome(3, PointOutcome::Measured, meter);
        const auto m = ReadMarker(data, 14.05);
        QVERIFY(m);
        QVERIFY(std::fabs(m->r - 50) < 1e-9);
    }
};

QTEST_APPLESS_MAIN(TestMarkerReading)
#include "test_marker_reading.moc"
