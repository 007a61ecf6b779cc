// The antenna model and the station state behind the simulated meter.

#include "tools/stationsim/antenna_model.h"
#include "tools/stationsim/station_model.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace tarvo::stationsim;

// Checks the antenna's impedance curve, the arithmetic on a single impedance, and the meter
// reading a station makes from them. A fine scan locates resonance in two independent ways, a
// table of frequencies tests signs and ranges out to unusable input, and hand-worked impedances
// test magnitude, phase and SWR. The last test sets up a StationModel and compares its reading
// with its own antenna. Qt Test runs each slot that has a _data partner once per row of that
// partner's table.
class TestAntennaModel : public QObject {
    Q_OBJECT

private slots:
    void resonatesNear14_2MHz();
    void impedanceAcrossTheSpectrum_data();
    void impedanceAcrossTheSpectrum();
    void swrAgainstFiftyOhms_data();
    void swrAgainstFiftyOhms();
    void meterReadingFollowsTheStation_data();
    void meterReadingFollowsTheStation();
};

void TestAntennaModel::resonatesNear14_2MHz() {
    const AntennaModel antenna;
    double bestMHz = 0, bestSwr = std::numeric_limits<double>::infinity();
    double crossingMHz = 0;
    // Taken one step below the first scanned frequency, so the first pass already has a neighbour
    // to compare with. If no sign change turns up, crossingMHz stays 0 and the comparison with
    // bestMHz fails.
    double previousX = antenna.impedanceAt(13.0).reactance;
    // Counting in whole kHz keeps rounding errors from adding up, as they would if 0.001 were
    // added 2500 times.
    for (int kHz = 13001; kHz <= 15500; ++kHz) {
        const double mhz = kHz / 1000.0;
        const Impedance z = antenna.impedanceAt(mhz);
        if (z.swr() < bestSwr) {
            bestSwr = z.swr();
            bestMHz = mhz;
        }
        if (previousX < 0 && z.reactance >= 0)
            crossingMHz = mhz;
        previousX = z.reactance;
    }
    QVERIFY2(bestMHz > 14.0 && bestMHz < 14.35, qPrintable(QString::number(bestMHz)));
    // The crossing is recorded at the upper of two neighbouring steps, so it may lie 1 kHz from
    // the lowest SWR. The tolerance of 1.5 kHz allows that one step but not two.
    QVERIFY(std::fabs(crossingMHz - bestMHz) < 0.0015); // the dip is where X changes sign
    // A real dipole does not match 50 Ω perfectly, but comes close at resonance.
    QVERIFY(bestSwr > 1.0 && bestSwr < 1.3);
    // Well off resonance, still in the band plan's reach, the match is poor.
    QVERIFY(antenna.impedanceAt(13.5).swr() > 2.0);
    QVERIFY(antenna.impedanceAt(15.0).swr() > 2.0);
}

void TestAntennaModel::impedanceAcrossTheSpectrum_data() {
    QTest::addColumn<double>("mhz");
    QTest::addColumn<int>("reactanceSign");

    QTest::newRow("160 m") << 1.8 << -1;
    QTest::newRow("40 m") << 7.1 << -1;
    QTest::newRow("just below resonance") << 14.0 << -1;
    QTest::newRow("just above resonance") << 14.35 << 1;
    QTest::newRow("15 m") << 21.2 << 1;
    QTest::newRow("6 m") << 50.1 << 1;
    QTest::newRow("UHF") << 1000.0 << 1;
    QTest::newRow("very low") << 1e-6 << -1;
    QTest::newRow("zero: open circuit") << 0.0 << -1;
    QTest::newRow("negative: open circuit") << -5.0 << -1;
    QTest::newRow("NaN: open circuit") << std::numeric_limits<double>::quiet_NaN() << -1;
}

void TestAntennaModel::impedanceAcrossTheSpectrum() {
    QFETCH(double, mhz);
    QFETCH(int, reactanceSign);

    const Impedance z = AntennaModel().impedanceAt(mhz);
    QVERIFY(z.resistance > 0);
    // Zero and NaN both land on the -1 side here, which is why the next line asks about NaN
    // separately.
    QCOMPARE(z.reactance > 0 ? 1 : -1, reactanceSign);
    QVERIFY(!std::isnan(z.magnitude()) && z.magnitude() >= z.resistance);
    const double phase = z.phaseDegrees();
    QVERIFY(phase >= -90.0 && phase <= 90.0);
    QCOMPARE(phase > 0 ? 1 : -1, reactanceSign);
    const double rho = z.reflectionMagnitude();
    QVERIFY(rho >= 0.0 && rho <= 1.0);
    QVERIFY(z.swr() >= 1.0); // infinity included
}

void TestAntennaModel::swrAgainstFiftyOhms_data() {
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("magnitude");
    QTest::addColumn<double>("phase");
    QTest::addColumn<double>("swr");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("matched") << 50.0 << 0.0 << 50.0 << 0.0 << 1.0;
    QTest::newRow("100 ohm") << 100.0 << 0.0 << 100.0 << 0.0 << 2.0;
    QTest::newRow("25 ohm") << 25.0 << 0.0 << 25.0 << 0.0 << 2.0;
    // |Z| is 50 * sqrt(2) = 70.7107. The reflection is |-j50| / |100 - j50| = 50 / 111.803 =
    // 0.4472, so the SWR is 1.4472 / 0.5528 = 2.618.
    QTest::newRow("50 - j50") << 50.0 << -50.0 << 70.7107 << -45.0 << 2.618;
    QTest::newRow("50 + j50") << 50.0 << 50.0 << 70.7107 << 45.0 << 2.618;
    QTest::newRow("short circuit") << 0.0 << 0.0 << 0.0 << 0.0 << inf;
    QTest::newRow("open circuit") << 57.0 << -inf << inf << -90.0 << inf;
}

void TestAntennaModel::swrAgainstFiftyOhms() {
    QFETCH(double, r);
    QFETCH(double, x);
    QFETCH(double, magnitude);
    QFETCH(double, phase);
    QFETCH(double, swr);

    const Impedance z{r, x};
    // Infinite values need their own branch: infinity minus infinity is NaN, and NaN < 1e-3 is
    // false.
    if (std::isinf(magnitude))
        QVERIFY(std::isinf(z.magnitude()));
    else
        QVERIFY(std::fabs(z.magnitude() - magnitude) < 1e-3);
    // Phase can be held to 1e-9 because the table's angles are exact, while its magnitudes and
    // SWRs are rounded.
    QVERIFY(std::fabs(z.phaseDegrees() - phase) < 1e-9);
    if (std::isinf(swr))
        QVERIFY(std::isinf(z.swr()));
    else
        QVERIFY2(std::fabs(z.swr() - swr) < 1e-3, qPrintable(QString::number(z.swr())));
}

void TestAntennaModel::meterReadingFollowsTheStation_data() {
    QTest::addColumn<bool>("keyed");
    QTest::addColumn<bool>("alwaysOn");
    QTest::addColumn<double>("watts");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("expectedDbm");

    // The level is 10 * log10(milliwatts): 10 W is 10000 mW, hence 40 dBm, and 1 mW gives 0 dBm. A
    // measured 0 dBm thus equals the zero of a missing carrier, and only the other fields tell
    // them apart.
    QTest::newRow("keyed, 10 W") << true << false << 10.0 << 14.2 << 40.0;
    QTest::newRow("keyed, 100 W off resonance") << true << false << 100.0 << 13.6 << 50.0;
    QTest::newRow("keyed, 1 mW") << true << false << 0.001 << 14.2 << 0.0;
    QTest::newRow("unkeyed") << false << false << 10.0 << 14.2 << 0.0;
    QTest::newRow("keyed, no power") << true << false << 0.0 << 14.2 << 0.0;
    QTest::newRow("unkeyed, carrier always on") << false << true << 10.0 << 14.2 << 40.0;
    QTest::newRow("carrier always on, no power") << false << true << 0.0 << 14.2 << 0.0;
}

void TestAntennaModel::meterReadingFollowsTheStation() {
    QFETCH(bool, keyed);
    QFETCH(bool, alwaysOn);
    QFETCH(double, watts);
    QFETCH(double, mhz);
    QFETCH(double, expectedDbm);

    StationModel station;
    station.setKeyed(keyed);
    station.setCarrierAlwaysOn(alwaysOn);
    station.setCarrierWatts(watts);
    station.setFrequencyMHz(mhz);
    const MeterReading reading = station.meterReading();

    if (!(keyed || alwaysOn) || watts <= 0) {
        // No carrier, nothing to measure: every field reads zero.
        QCOMPARE(reading.powerWatts, 0.0);
        QCOMPARE(reading.impedanceOhms, 0.0);
        QCOMPARE(reading.phaseDegrees, 0.0);
        QCOMPARE(reading.swr, 0.0);
        QCOMPARE(reading.powerLevelDbm, 0.0);
        return;
    }
    // The expected values come from the station's own antenna, so this part tests that frequency
    // and power reach the reading, not that the impedance is right.
    const Impedance z = station.antenna().impedanceAt(mhz);
    QCOMPARE(reading.powerWatts, watts);
    QVERIFY(std::fabs(reading.powerLevelDbm - expectedDbm) < 1e-9);
    QCOMPARE(reading.impedanceOhms, z.magnitude());
    QCOMPARE(reading.phaseDegrees, z.phaseDegrees());
    QCOMPARE(reading.resistanceOhms, z.resistance);
    QCOMPARE(reading.reactanceOhms, z.reactance);
    QCOMPARE(reading.swr, z.swr());
}

QTEST_GUILESS_MAIN(TestAntennaModel)
#include "test_antenna_model.moc"
