/*
 * Checks the arithmetic and bookkeeping of a sweep: how a start, stop and step become a point
 * count and frequencies, what a stored reading leaves behind, and how the sign of the reactance is
 * worked out. A test sets a range, feeds it made-up meter readings, then reads the public arrays
 * directly. Those arrays are used from element 1 up to PointCount, so the zero-based lists in the
 * tests are shifted by one. The last tests follow the same data into the CSV and Touchstone text
 * and into the note about a shortened range.
 */
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_data_set.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

#include <QtTest>
#include <cmath>

using tarvo::MeterValues;
using tarvo::PointOutcome;
using tarvo::RangeCutNote;
using tarvo::SweepCsv;
using tarvo::SweepCsvColumns;
using tarvo::SweepDataSet;
using tarvo::SweepTouchstone;
using tarvo::SwrFixed;

namespace {

// SetRange both sizes the arrays and fills them with the matched-load values, which is why tests
// can expect 50 ohms in points that were never stored.
SweepDataSet makeDataSet(double start, double stop, double step) {
    SweepDataSet data;
    data.SetRange(start, stop, step);
    return data;
}

// Builds a consistent reading from |Z|, phase in degrees and SWR. R is made non-negative by fabs
// while X keeps the sign of the phase. For an SWR of 1.8, rho is 0.8 / 2.8 = 0.286 and the return
// loss about 10.9 dB.
MeterValues reading(double z, double phase, double swr) {
    MeterValues m;
    m.MeterZ = z;
    m.MeterPhase = phase;
    // 57.3 is the rounded number of degrees in a radian. The flip test depends on this rounding,
    // so a more exact constant here would change its expected resistance.
    m.MeterR = std::fabs(std::cos(phase / 57.3) * z);
    m.MeterX = std::sin(phase / 57.3) * z;
    m.MeterSWR = SwrFixed::fromDouble(swr);
    m.MeterRho = (swr - 1) / (swr + 1);
    // At an SWR of 1, rho is 0 and the logarithm would be infinite, so 50 dB stands in.
    m.MeterReturnLoss = m.MeterRho > 0 ? -20 * std::log10(m.MeterRho) : 50;
    m.MeterPowerLevel = 40;
    return m;
}

// Both lists need at least PointCount entries, since the loop runs to the size of the data set and
// not to that of the lists.
void setImpedances(SweepDataSet &data, const QList<double> &z, const QList<double> &phase) {
    for (int i = 1; i <= data.PointCount; ++i) {
        data.ZMagnitude[i] = z[i - 1];
        data.ZPhase[i] = phase[i - 1];
        data.Reactance[i] = phase[i - 1]; // same sign as the phase is all the pass looks at
    }
}

} // namespace

// QtTest pairs slots by name: a slot ending in _data supplies rows, and the slot without the
// suffix runs once for each row. Renaming one of a pair means renaming the other. The tests build
// their own data set, so they can run in any order.
class TestSweepDataSet : public QObject {
    Q_OBJECT
private slots:
    void pointCount_data();
    void pointCount();
    void allocateSizesEveryArray();
    void resetStoresMatchedLoad();
    void pointFrequency();
    void tunedFrequency_data();
    void tunedFrequency();
    void storePointCopiesMeterAndTracksMaxSwr();
    void storePointOutsideDataSetIsIgnored_data();
    void storePointOutsideDataSetIsIgnored();
    void signPass_data();
    void signPass();
    void flipSignTwiceRestoresPoint();
    void outcomes_data();
    void outcomes();
    void signPassLeavesUnmeasuredPointsOut();
    void rangeCutNote_data();
    void rangeCutNote();
};

// The q in the row names is (stop - start) / step + 1, rounded half to even and then held between
// 1 and 500. For 14.0 to 14.35 in steps of 0.05, q is 0.35 / 0.05 + 1 = 8.
void TestSweepDataSet::pointCount_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("stop");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("expected");

    QTest::newRow("20 m in 50 kHz") << 14.0 << 14.35 << 0.05 << 8;
    QTest::newRow("500 kHz step, q = 1.7 rounds up") << 14.0 << 14.35 << 0.5 << 2;
    QTest::newRow("20 kHz step, q = 18.4999 rounds down") << 14.0 << 14.35 << 0.02 << 18;
    QTest::newRow("stop below start") << 14.0 << 13.0 << 0.05 << 1;
    QTest::newRow("stop equals start") << 14.0 << 14.0 << 0.05 << 1;
    QTest::newRow("q = 1001 clamps to 500") << 14.0 << 15.0 << 0.001 << 500;
    QTest::newRow("q = 2.5 rounds to even 2") << 0.0 << 1.5 << 1.0 << 2;
    QTest::newRow("q = 3.5 rounds to even 4") << 0.0 << 2.5 << 1.0 << 4;
    // 65537 cut to 16 bits would be 1, so the clamp to 500 has to come before any narrowing to a
    // smaller integer.
    QTest::newRow("q = 65537 does not wrap in 16 bits") << 0.0 << 65536.0 << 1.0 << 500;
    QTest::newRow("q = 1e8") << 0.0 << 100000.0 << 0.001 << 500;
    QTest::newRow("q = -1e9") << 0.0 << -1e9 << 1.0 << 1;
    // A zero step divides by zero: a rising range gives plus infinity and the upper limit, a
    // falling one minus infinity and the lower limit. With start equal to stop, 0 / 0 is NaN,
    // which must also end as one point.
    QTest::newRow("zero step, rising range") << 14.0 << 14.35 << 0.0 << 500;
    QTest::newRow("zero step, falling range") << 14.35 << 14.0 << 0.0 << 1;
    QTest::newRow("zero step, empty range (NaN)") << 14.0 << 14.0 << 0.0 << 1;
    // Both differences are negative, so the quotient is positive: -0.35 / -0.05 + 1 = 8.
    QTest::newRow("negative step over a falling range") << 14.35 << 14.0 << -0.05 << 8;
}

void TestSweepDataSet::pointCount() {
    QFETCH(double, start);
    QFETCH(double, stop);
    QFETCH(double, step);
    QFETCH(int, expected);

    // The free function and SetRange are checked against the same number, so the two cannot drift
    // apart.
    QCOMPARE(tarvo::PointCountFor(start, stop, step), expected);
    SweepDataSet data = makeDataSet(start, stop, step);
    QCOMPARE(data.PointCount, expected);
}

void TestSweepDataSet::allocateSizesEveryArray() {
    SweepDataSet data = makeDataSet(14.0, 14.35, 0.05);
    data.ZMagnitude[8] = 123;
    // Changing the step field alone resizes nothing; AllocateSweep works out the count again. Here
    // q is 0.35 / 0.5 + 1 = 1.7, so eight points become two.
    data.StepFreq = 0.5;
    data.AllocateSweep();

    QCOMPARE(data.PointCount, 2);
    for (const auto *array :
         {&data.ZMagnitude, &data.ZPhase, &data.Resistance, &data.Reactance, &data.SwrValues,
          &data.RhoValues, &data.ReturnLossValues, &data.PowerValues}) {
        // Allocation leaves zeros, unlike a reset, which writes a 50 ohm load. The 123 stored
        // above must not survive it.
        QCOMPARE(array->size(), size_t(3)); // element 0 unused, 1..2
        for (double v : *array)
            QCOMPARE(v, 0.0);
    }
}

void TestSweepDataSet::resetStoresMatchedLoad() {
    SweepDataSet data = makeDataSet(14.0, 14.35, 0.05);
    // Set above the 2.5 stored below, so that storing does not move it and the check at the end
    // shows what the reset alone does.
    data.MaxSwr = 3.2;
    data.StorePoint(reading(80, 30, 2.5)); // SweepIndex 0: nothing stored
    data.SweepIndex = 4;
    data.StorePoint(reading(80, 30, 2.5));
    data.ResetSweep();

    for (int i = 1; i <= data.PointCount; ++i) {
        QCOMPARE(data.ZMagnitude[i], 50.0);
        QCOMPARE(data.Resistance[i], 50.0);
        QCOMPARE(data.SwrValues[i], 1.0);
        // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing against
        // zero, so these four checks accept only an exact zero.
        QCOMPARE(data.ZPhase[i], 0.0);
        QCOMPARE(data.Reactance[i], 0.0);
        QCOMPARE(data.RhoValues[i], 0.0);
        QCOMPARE(data.ReturnLossValues[i], 0.0);
        QCOMPARE(data.PowerValues[i], 0.0);
    }
    QCOMPARE(data.MaxSwr, 3.2); // reset leaves the sweep's maximum and the range alone
    QCOMPARE(data.StopFreq, 14.35);
}

void TestSweepDataSet::pointFrequency() {
    SweepDataSet data = makeDataSet(14.0, 14.35, 0.05);
    for (int i = 1; i <= data.PointCount; ++i)
        QVERIFY(qFuzzyCompare(data.PointFrequency(i), 14.0 + 0.05 * (i - 1)));

    // The product and the difference are summed, not Start + (i - 1) * Step: the last bit shows.
    SweepDataSet edge = makeDataSet(14.0, 14.05, 0.05);
    QCOMPARE(edge.PointFrequency(2), 2 * 0.05 + (14.0 - 0.05));
    // The strict comparison is what proves the last bit, because QCOMPARE on the line above would
    // accept a neighbouring double.
    QVERIFY(edge.PointFrequency(2) < 14.05);
}

// With the edge correction on, a frequency at or below start moves to start + 0.001 MHz, and one
// at or above stop moves to stop - 0.001 MHz.
void TestSweepDataSet::tunedFrequency_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("stop");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("edge");
    QTest::addColumn<double>("expected");

    QTest::newRow("first point, correction off") << 14.0 << 14.35 << 0.05 << 1 << false << 14.0;
    QTest::newRow("first point pulled inside") << 14.0 << 14.35 << 0.05 << 1 << true << 14.001;
    QTest::newRow("inner point untouched") << 14.0 << 14.35 << 0.05 << 3 << true << 14.1;
    QTest::newRow("point beyond stop, correction off")
        << 14.0 << 14.35 << 0.5 << 2 << false << 14.5;
    QTest::newRow("point beyond stop pulled inside") << 14.0 << 14.35 << 0.5 << 2 << true << 14.349;
    // The order of the rules shows here: 14.0 first becomes 14.001, which is above the stop of
    // 13.0 and so becomes 12.999. The other way round would end at 14.001.
    QTest::newRow("single point: start rule, then stop rule")
        << 14.0 << 13.0 << 0.05 << 1 << true << 12.999;
    // 2 * 0.05 + 13.95 lands one bit below 14.05, so the stop rule does not fire.
    QTest::newRow("nominal just below stop stays")
        << 14.0 << 14.05 << 0.05 << 2 << true << 2 * 0.05 + (14.0 - 0.05);
}

void TestSweepDataSet::tunedFrequency() {
    QFETCH(double, start);
    QFETCH(double, stop);
    QFETCH(double, step);
    QFETCH(int, index);
    QFETCH(bool, edge);
    QFETCH(double, expected);

    SweepDataSet data = makeDataSet(start, stop, step);
    QVERIFY(qFuzzyCompare(data.TunedFrequency(index, edge), expected));
}

void TestSweepDataSet::storePointCopiesMeterAndTracksMaxSwr() {
    SweepDataSet data = makeDataSet(14.0, 14.35, 0.05);
    // The maximum starts from 0 so that the first stored SWR must replace it; it then goes 1.8,
    // 1.8, 3.25 over the three stores.
    data.MaxSwr = 0;

    data.SweepIndex = 2;
    const MeterValues first = reading(75, -20, 1.8);
    data.StorePoint(first);
    QCOMPARE(data.ZMagnitude[2], 75.0);
    QCOMPARE(data.ZPhase[2], -20.0);
    QCOMPARE(data.Resistance[2], first.MeterR);
    QCOMPARE(data.Reactance[2], first.MeterX);
    QCOMPARE(data.SwrValues[2], 1.8);
    QCOMPARE(data.RhoValues[2], first.MeterRho);
    QCOMPARE(data.ReturnLossValues[2], first.MeterReturnLoss);
    QCOMPARE(data.PowerValues[2], 40.0);
    QCOMPARE(data.MaxSwr, 1.8);
    QCOMPARE(data.ZMagnitude[1], 50.0); // neighbours keep their reset values
    QCOMPARE(data.ZMagnitude[3], 50.0);

    data.SweepIndex = 3;
    data.StorePoint(reading(60, 10, 1.2));
    QCOMPARE(data.MaxSwr, 1.8); // smaller SWR leaves the maximum

    data.SweepIndex = 4;
    data.StorePoint(reading(90, 40, 3.25));
    QCOMPARE(data.MaxSwr, 3.25);
}

void TestSweepDataSet::storePointOutsideDataSetIsIgnored_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("zero") << 0;
    QTest::newRow("beyond a shrunken data set") << 9;
    QTest::newRow("negative") << -1;
}

void TestSweepDataSet::storePointOutsideDataSetIsIgnored() {
    QFETCH(int, index);
    // The range may be changed under a running sweep; its next store must not write past the end.
    SweepDataSet data = makeDataSet(14.0, 14.35, 0.5);
    // The range has two points, so the arrays hold elements 0 to 2 and index 9 lies well past
    // their end.
    data.SweepIndex = static_cast<int16_t>(index);
    data.StorePoint(reading(75, -20, 1.8));
    QCOMPARE(data.ZMagnitude[1], 50.0);
    QCOMPARE(data.ZMagnitude[2], 50.0);
}

// A point turns negative when |Z| falls towards the next point. The last point has no next one and
// takes the sign of the one before: for 60, 50, 55 the first falls and gives -10, the second rises
// and stays 20, so the last stays 30.
void TestSweepDataSet::signPass_data() {
    QTest::addColumn<QList<double>>("z");
    QTest::addColumn<QList<double>>("phase");
    QTest::addColumn<QList<double>>("expected");

    QTest::newRow("|Z| falling everywhere: all negative")
        << QList<double>{80, 70, 60, 50} << QList<double>{30, 25, 20, 15}
        << QList<double>{-30, -25, -20, -15};
    QTest::newRow("|Z| rising, phases positive: unchanged")
        << QList<double>{50, 60, 70, 80} << QList<double>{10, 20, 30, 40}
        << QList<double>{10, 20, 30, 40};
    QTest::newRow("last point follows the sign left on the one before")
        << QList<double>{60, 50, 55} << QList<double>{10, 20, 30} << QList<double>{-10, 20, 30};
    QTest::newRow("last point flips when the one before ended negative")
        << QList<double>{60, 50, 40} << QList<double>{10, 20, 30} << QList<double>{-10, -20, -30};
    QTest::newRow("equal |Z| is not falling")
        << QList<double>{50, 50} << QList<double>{10, 20} << QList<double>{10, 20};
    QTest::newRow("single point has no neighbour: left as is")
        << QList<double>{50} << QList<double>{-12} << QList<double>{-12};
}

void TestSweepDataSet::signPass() {
    QFETCH(QList<double>, z);
    QFETCH(QList<double>, phase);
    QFETCH(QList<double>, expected);

    // Steps chosen so that the range has exactly z.size() points.
    SweepDataSet data = makeDataSet(14.0, 14.0 + 0.05 * double(z.size() - 1), 0.05);
    // Guards the helper below, which would read past the lists if rounding gave the range another
    // number of points.
    QCOMPARE(data.PointCount, z.size());
    setImpedances(data, z, phase);
    data.Resistance[1] = 77;
    data.SignPass();

    for (int i = 1; i <= data.PointCount; ++i) {
        QCOMPARE(data.ZPhase[i], expected[i - 1]);
        QCOMPARE(data.Reactance[i], expected[i - 1]);
    }
    QCOMPARE(data.Resistance[1], 77.0); // the resistance does not depend on the sign
}

void TestSweepDataSet::flipSignTwiceRestoresPoint() {
    SweepDataSet data = makeDataSet(14.0, 14.35, 0.05);
    data.SweepIndex = 3;
    const MeterValues m = reading(90, 90, 2.0);
    data.StorePoint(m);

    data.FlipSign(3);
    QCOMPARE(data.ZPhase[3], -90.0);
    QCOMPARE(data.Reactance[3], -m.MeterX);
    // 90 degrees over 57.3 is not quite pi/2: a small resistance remains.
    QVERIFY(qFuzzyCompare(data.Resistance[3], std::fabs(std::cos(90 / 57.3)) * 90));
    // The rest is 90 * cos(90 / 57.3), about 0.0104 ohm, just above the 0.009 ohm asked for here.
    QVERIFY(data.Resistance[3] > 0.0001 * 90);

    data.FlipSign(3);
    QCOMPARE(data.ZPhase[3], 90.0);
    QCOMPARE(data.Reactance[3], m.MeterX);

    data.FlipSign(0); // outside the data set: ignored
    data.FlipSign(9);
}

// What each point's outcome leaves in the data set and in the files written from it.
void TestSweepDataSet::outcomes_data() {
    QTest::addColumn<QList<int>>("outcomes"); // per attempted point: 1 measured, 0 no reading
    QTest::addColumn<int>("measured");
    QTest::addColumn<QByteArray>("csvFrequencies"); // the first field of each CSV row
    QTest::addColumn<int>("touchstoneRows");
    QTest::newRow("all measured") << QList<int>{1, 1, 1, 1} << 4
                                  << QByteArray("14 14.05 14.1 14.15") << 4;
    QTest::newRow("stopped after two") << QList<int>{1, 1} << 2 << QByteArray("14 14.05") << 2;
    QTest::newRow("second without reading")
        << QList<int>{1, 0, 1} << 2 << QByteArray("14 14.05 14.1") << 2;
    QTest::newRow("nothing measured") << QList<int>{0, 0} << 0 << QByteArray("14 14.05") << 0;
    QTest::newRow("never started") << QList<int>{} << 0 << QByteArray() << 0;
}

// The same meter values are passed for a point without a reading too, so finding 50 ohms there
// proves that they were dropped and not merely absent.
void TestSweepDataSet::outcomes() {
    QFETCH(QList<int>, outcomes);
    QFETCH(int, measured);
    QFETCH(QByteArray, csvFrequencies);
    QFETCH(int, touchstoneRows);
    SweepDataSet data;
    data.SetRange(14.0, 14.15, 0.05); // 4 points
    MeterValues meter;
    meter.MeterZ = 60;
    meter.MeterSWR = SwrFixed::fromDouble(1.5);
    for (int i = 0; i < outcomes.size(); ++i)
        data.StoreOutcome(i + 1, outcomes[i] ? PointOutcome::Measured : PointOutcome::NoReading,
                          meter);
    QCOMPARE(data.AttemptedCount(), outcomes.size());
    QCOMPARE(data.MeasuredPointCount(), measured);
    for (int i = 1; i <= data.PointCount; ++i) {
        // Points after the last outcome count as not reached: for 1, 0, 1 over four points, only
        // point 4 does.
        const PointOutcome expected = i > outcomes.size() ? PointOutcome::NotReached
                                      : outcomes[i - 1]   ? PointOutcome::Measured
                                                          : PointOutcome::NoReading;
        QCOMPARE(data.Outcome(i), expected);
        // Only a measured point holds a reading; the others keep the matched-load values.
        QCOMPARE(data.ZMagnitude[i], expected == PointOutcome::Measured ? 60.0 : 50.0);
    }
    QCOMPARE(data.MaxSwr, measured > 0 ? 1.5 : 0.0);

    // The CSV: a row per attempted point, values only where measured.
    const QList<QByteArray> rows = SweepCsv(data).trimmed().split('\n').mid(1);
    QByteArrayList frequencies;
    for (int i = 0; i < rows.size(); ++i) {
        const QList<QByteArray> fields = rows[i].split(',');
        // A row without a reading keeps its full number of columns and leaves the values empty, so
        // that a column keeps its place in the file.
        QCOMPARE(fields.size(), SweepCsvColumns);
        frequencies << fields[0];
        const bool hasValues = !fields[1].isEmpty();
        QCOMPARE(hasValues, outcomes[i] == 1);
    }
    // The joined text checks the number of rows, their order and how the frequencies are written
    // in one step.
    QCOMPARE(frequencies.join(' '), csvFrequencies);
    // The Touchstone file: measured points only.
    QCOMPARE(SweepTouchstone(data).trimmed().split('\n').size() - 1, touchstoneRows);
}

void TestSweepDataSet::signPassLeavesUnmeasuredPointsOut() {
    // |Z| rises from point 1 to 2; point 3 was never reached: its reset 50 ohms must not make
    // point 2 look as if |Z| fell after it.
    SweepDataSet data;
    data.SetRange(14.0, 14.1, 0.05);
    MeterValues meter;
    meter.MeterPhase = 30;
    meter.MeterX = 20;
    meter.MeterZ = 60;
    data.StoreOutcome(1, PointOutcome::Measured, meter);
    meter.MeterZ = 70;
    data.StoreOutcome(2, PointOutcome::Measured, meter);
    // Comparing 70 ohms at point 2 with the 50 at point 3 would look like a fall and turn 30 into
    // -30. The pass has to end at the last measured point, which follows the rising step from 60
    // to 70.
    data.SignPass();
    QCOMPARE(data.ZPhase[1], 30.0);
    QCOMPARE(data.ZPhase[2], 30.0); // the last measured point follows the one before it
    QCOMPARE(data.ZPhase[3], 0.0);
}

// 14 to 15 MHz in 0.001 steps asks for 1001 points. Kept to 500, the last one lies at 14 + 499 *
// 0.001 = 14.499 MHz, which is the end the note names.
void TestSweepDataSet::rangeCutNote_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("stop");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("note");
    QTest::newRow("1 MHz in 1 kHz steps")
        << 14.0 << 15.0 << 0.001 << "Sweep limited to 500 points: 14.000 to 14.499 MHz";
    QTest::newRow("exactly 500 points") << 14.0 << 14.499 << 0.001 << QString();
    QTest::newRow("the start-up range") << 14.1 << 14.35 << 0.05 << QString();
}

void TestSweepDataSet::rangeCutNote() {
    QFETCH(double, start);
    QFETCH(double, stop);
    QFETCH(double, step);
    QFETCH(QString, note);
    SweepDataSet data;
    data.SetRange(start, stop, step);
    // No note and an empty string count as the same here, so rows without a cut simply expect an
    // empty QString.
    QCOMPARE(RangeCutNote(data).value_or(QString()), note);
}

QTEST_APPLESS_MAIN(TestSweepDataSet)
#include "test_sweep_data_set.moc"
