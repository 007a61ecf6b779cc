/*
 * Checks the arithmetic behind the charts on plain numbers, with no window or painting: curve
 * fitting, axis ranges, ticks and labels, hit testing, nested zooming and the thinning of long
 * traces. Most checks are tables: a slot ending in _data adds columns and named rows, and Qt Test
 * runs the slot of the same name once per row, where QFETCH reads the values back by column name
 * and type. A column renamed or retyped on one side must change on the other too. The class has no
 * fields, so no check depends on another having run.
 */
#include "platform/charts/axis_scale.h"
#include "platform/charts/best_fit.h"
#include "platform/charts/chart_codes.h"
#include "platform/charts/hot_spot.h"
#include "platform/charts/trace_reduction.h"
#include "platform/charts/zoom_window.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace tarvo;

// Qt Test finds the private slots through the meta-object, so a function declared outside that
// section is not run as a test. The class sits in a .cpp file, which is why its moc output has to
// be included at the end.
class TestChartHelpers : public QObject {
    Q_OBJECT
private slots:
    void bestFitRecoversPolynomial_data();
    void bestFitRecoversPolynomial();
    void bestFitWithTooFewPoints_data();
    void bestFitWithTooFewPoints();
    void scaleRange_data();
    void scaleRange();
    void nearestDataPoint_data();
    void nearestDataPoint();
    void zoomWindowsNest();
    void frequencyAxisLabels_data();
    void frequencyAxisLabels();
    void stepThroughBottom_data();
    void stepThroughBottom();
    void cleanTicks_data();
    void cleanTicks();
    void pinnedLabelsPushGridTicksAside();
    void columnReductionKeepsEveryPeak_data();
    void columnReductionKeepsEveryPeak();
    void shortTracesAreDrawnWhole();
    void samePixelPointsAreDropped();
};

void TestChartHelpers::bestFitRecoversPolynomial_data() {
    QTest::addColumn<int>("degree");
    QTest::addColumn<QList<double>>("coeffs"); // c0 + c1 f + c2 f^2 ..., f in MHz
    // This is 1.2 + 40 (f - 14.2)^2 multiplied out. At the dip, terms of about 8067, -16131 and
    // 8066 cancel down to 1.2, so a small relative error in a fitted coefficient shows up as a
    // large error in the curve.
    QTest::newRow("parabola of an SWR dip at 14.2 MHz")
        << 2 << QList<double>{1.2 + 40 * 14.2 * 14.2, -80 * 14.2, 40};
    QTest::newRow("straight line") << 1 << QList<double>{3, 0.5};
    QTest::newRow("quartic") << 4 << QList<double>{1, -2, 0.5, 0.25, -0.125};
}

// Samples a known polynomial without noise, fits a curve of the same degree and expects the
// polynomial back at the curve's own x positions, not only at the samples.
void TestChartHelpers::bestFitRecoversPolynomial() {
    QFETCH(int, degree);
    QFETCH(QList<double>, coeffs);
    // Raw frequencies, as the graph hands them: a fit on unscaled powers of 14 would drift.
    auto f = [&](double x) {
        // Horner's scheme, from the highest coefficient down. For {3, 0.5} at x = 2: y becomes
        // 0.5, then 0.5 * 2 + 3 = 4.
        double y = 0;
        for (int k = int(coeffs.size()) - 1; k >= 0; --k)
            y = y * x + coeffs[k];
        return y;
    };
    QList<QPointF> points;
    // Seventeen samples have sixteen gaps: the parabola runs from 14.0 to 14.4 with its dip in the
    // middle, the other rows from -1.0 to 2.2.
    const double start = degree == 2 ? 14.0 : -1.0;
    const double step = degree == 2 ? 0.025 : 0.2;
    for (int i = 0; i < 17; ++i)
        points << QPointF(start + step * i, f(start + step * i));

    // The curve must span the samples from end to end. Its last x gets a tiny tolerance because a
    // position reached by stepping may miss the end by a rounding error.
    const QList<QPointF> curve = BestFitCurve(points, degree, 50);
    QCOMPARE(curve.size(), 50);
    QCOMPARE(curve.first().x(), points.first().x());
    QVERIFY(std::fabs(curve.last().x() - points.last().x()) < 1e-12);
    // The tolerance is relative for large values, and the added 1 keeps it from shrinking to
    // nothing where the polynomial passes near zero.
    for (const QPointF &c : curve)
        QVERIFY2(std::fabs(c.y() - f(c.x())) < 1e-6 * (1 + std::fabs(f(c.x()))),
                 qPrintable(QString("at %1: %2 vs %3").arg(c.x()).arg(c.y()).arg(f(c.x()))));
}

// The expected curves have two points because the test asks for two. For the two-point row these
// are the ends of the line, which are enough to fix it.
void TestChartHelpers::bestFitWithTooFewPoints_data() {
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QList<QPointF>>("expected");
    QTest::newRow("no points") << QList<QPointF>{} << QList<QPointF>{};
    QTest::newRow("one point: flat through it")
        << QList<QPointF>{{14.0, 2.0}} << QList<QPointF>{{14.0, 2.0}, {14.0, 2.0}};
    QTest::newRow("two points: the line through them")
        << QList<QPointF>{{14.0, 1.0}, {14.5, 2.0}} << QList<QPointF>{{14.0, 1.0}, {14.5, 2.0}};
}

// Degree 2 is asked for each time, although fewer than three points cannot determine a parabola,
// so the fit has to fall back to a lower degree. The sizes are compared first: a failing QCOMPARE
// leaves the function before the loop could index past the shorter list.
void TestChartHelpers::bestFitWithTooFewPoints() {
    QFETCH(QList<QPointF>, points);
    QFETCH(QList<QPointF>, expected);
    const QList<QPointF> curve = BestFitCurve(points, 2, 2);
    QCOMPARE(curve.size(), expected.size());
    for (int i = 0; i < curve.size(); ++i) {
        QVERIFY(std::fabs(curve[i].x() - expected[i].x()) < 1e-9);
        QVERIFY(std::fabs(curve[i].y() - expected[i].y()) < 1e-9);
    }
}

void TestChartHelpers::scaleRange_data() {
    QTest::addColumn<double>("dataMin");
    QTest::addColumn<double>("dataMax");
    QTest::addColumn<int>("rule");
    QTest::addColumn<double>("manualMin");
    QTest::addColumn<double>("manualMax");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("automatic, whole steps")
        << 3.0 << 17.0 << PEMSC_NONE << 0.0 << 0.0 << 0.0 << 20.0;
    // The top value 50 lies on a step of 10, so the range goes on to 60 instead of ending at the
    // value. The bottom, 25, simply goes down to 20.
    QTest::newRow("automatic, value on a step gets room")
        << 25.0 << 50.0 << PEMSC_NONE << 0.0 << 0.0 << 20.0 << 60.0;
    // The values differ by 0.05 only. A range fitted tightly to them would blow up that difference
    // to the full height, so a span of 6 is expected.
    QTest::newRow("meter rounding is not magnified")
        << 56.96 << 57.01 << PEMSC_NONE << 0.0 << 0.0 << 54.0 << 60.0;
    QTest::newRow("all values equal") << 50.0 << 50.0 << PEMSC_NONE << 0.0 << 0.0 << 40.0 << 60.0;
    QTest::newRow("all zero") << 0.0 << 0.0 << PEMSC_NONE << 0.0 << 0.0 << -1.5 << 1.5;
    QTest::newRow("fixed bottom") << 0.5 << 17.0 << PEMSC_MIN << 0.0 << 0.0 << 0.0 << 20.0;
    // With the bottom held at 0 and the data all below it, the range must still have a height,
    // here 1.5, and must not turn upside down.
    QTest::newRow("fixed bottom above every value")
        << -9.0 << -3.0 << PEMSC_MIN << 0.0 << 0.0 << 0.0 << 1.5;
    QTest::newRow("fixed both ignore the data")
        << 0.0 << 40.0 << PEMSC_MINMAX << 1.0 << 3.0 << 1.0 << 3.0;
    // NaN on both sides stands for a trace without values. A usable default range is expected, not
    // NaN passed on to the axis.
    QTest::newRow("no finite values") << nan << nan << PEMSC_NONE << 0.0 << 0.0 << -0.5 << 1.5;
}

void TestChartHelpers::scaleRange() {
    QFETCH(double, dataMin);
    QFETCH(double, dataMax);
    QFETCH(int, rule);
    QFETCH(double, manualMin);
    QFETCH(double, manualMax);
    QFETCH(double, min);
    QFETCH(double, max);
    const AxisRange r = ScaleRange(dataMin, dataMax, rule, manualMin, manualMax);
    // Comparisons with NaN are false, so a range that comes back as NaN fails here too.
    QVERIFY2(std::fabs(r.min - min) < 1e-9 && std::fabs(r.max - max) < 1e-9,
             qPrintable(QString("%1 .. %2").arg(r.min).arg(r.max)));
}

void TestChartHelpers::nearestDataPoint_data() {
    QTest::addColumn<QPointF>("click");
    QTest::addColumn<int>("subset");
    QTest::addColumn<int>("point");
    QTest::newRow("on a point") << QPointF(100, 50) << 0 << 1;
    // The click is 7 pixels from series 0 and 3 from series 1, so the nearest point wins and not
    // the first one within reach.
    QTest::newRow("nearer to the other series") << QPointF(100, 57) << 1 << 1;
    // Point 2 is at x = 200. A hit at 8 pixels and a miss at 9 in the next row pin the large
    // radius down to within a pixel.
    QTest::newRow("just inside the radius") << QPointF(208, 50) << 0 << 2;
    QTest::newRow("just outside the radius") << QPointF(209, 50) << -1 << -1;
    QTest::newRow("hidden point is never hit") << QPointF(300, 50) << -1 << -1;
}

void TestChartHelpers::nearestDataPoint() {
    QFETCH(QPointF, click);
    QFETCH(int, subset);
    QFETCH(int, point);
    // Series 0 at y = 50, series 1 at y = 60; x = 0, 100, 200, 300 (point 3 not drawn).
    auto locate = [](int s, int p) -> std::optional<QPointF> {
        // An empty optional tells the search that the point is not on screen. The click at (300,
        // 50) falls right where point 3 would have been and must still miss.
        if (p == 3)
            return std::nullopt;
        return QPointF(100.0 * p, s == 0 ? 50 : 60);
    };
    const DataPointHit hit = NearestDataPoint(2, 4, locate, click, HotSpotRadius(PEHSS_LARGE));
    QCOMPARE(hit.subset, subset);
    QCOMPARE(hit.point, point);
}

// The arguments are fractions of the current window: left, bottom, width and height. The first
// call leaves x 0.5 to 1 and y 0 to 0.5; the second, applied to that window, leaves x 0.75 to 1
// and y 0.25 to 0.5. On an axis of 0 to 8 this gives 2 to 4.
void TestChartHelpers::zoomWindowsNest() {
    ZoomWindow z;
    QVERIFY(z.isFull());
    z = z.narrowedTo(0.5, 0.0, 0.5, 0.5).narrowedTo(0.5, 0.5, 0.5, 0.5);
    const auto [x0, x1] = z.xRange(14.0, 15.0);
    QCOMPARE(x0, 14.75);
    QCOMPARE(x1, 15.0);
    const auto [y0, y1] = z.yRange(0.0, 8.0);
    QCOMPARE(y0, 2.0);
    QCOMPARE(y1, 4.0);
}

void TestChartHelpers::frequencyAxisLabels_data() {
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<bool>("labelEnds");
    QTest::addColumn<QStringList>("texts");
    // The graph holds its X data as floats: 14.4f lies just below 14.4.
    QTest::newRow("13.9 to 14.4") << 13.9f << 14.4f << true
                                  << QStringList{"13.9", "14", "14.1", "14.2", "14.3", "14.4"};
    QTest::newRow("start-up window 14.1 to 14.35")
        << 14.1f << 14.35f << true
        << QStringList{"14.1", "14.15", "14.2", "14.25", "14.3", "14.35"};
    // The end label 14.34 is 0.04 from the tick at 14.3, less than half a step, and both stay. In
    // the next row the gap is only 0.01, so the tick gives way and the end keeps its label.
    QTest::newRow("ends off the grid")
        << 14.0f << 14.34f << true << QStringList{"14", "14.1", "14.2", "14.3", "14.34"};
    QTest::newRow("a grid tick crowding an end gives way")
        << 14.0f << 14.31f << true << QStringList{"14", "14.1", "14.2", "14.31"};
    QTest::newRow("500 points of 1 kHz")
        << 14.0f << 14.499f << true << QStringList{"14", "14.1", "14.2", "14.3", "14.4", "14.499"};
    // Without end labels, the odd limits 14.013 and 14.187 get no text and only whole steps of
    // 0.05 inside them remain.
    QTest::newRow("zoomed: grid ticks only")
        << 14.013f << 14.187f << false << QStringList{"14.05", "14.1", "14.15"};
    QTest::newRow("empty range") << 14.0f << 14.0f << true << QStringList{};
}

void TestChartHelpers::frequencyAxisLabels() {
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(bool, labelEnds);
    QFETCH(QStringList, texts);
    const std::vector<AxisLabel> labels = FrequencyAxisLabels(min, max, 6, labelEnds);
    QStringList got;
    for (const AxisLabel &label : labels) {
        got << label.text;
        // A label's text may be rounded, but its position must stay inside the range. The tick for
        // "14.4" has to sit at the float's value, not slightly beyond the axis.
        QVERIFY(label.value >= double(min) && label.value <= double(max));
    }
    QCOMPARE(got, texts);
    // The empty range gives no labels, and front() on an empty vector is undefined.
    if (labelEnds && !labels.empty()) {
        QCOMPARE(labels.front().value, double(min)); // on the first and last point exactly
        QCOMPARE(labels.back().value, double(max));
    }
}

// Five divisions are only a wish; having a tick on the bottom comes first. From 1 to 3 a step of
// 0.4 would give five divisions, but its multiples miss 1, so 0.5 is expected. From 1 to 10, a
// step of 1 gives nine.
void TestChartHelpers::stepThroughBottom_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::newRow("SWR 1 to 10: 1 gets a tick") << 1.0 << 10.0 << 1.0;
    QTest::newRow("SWR 1 to 2") << 1.0 << 2.0 << 0.2;
    QTest::newRow("SWR 1 to 3") << 1.0 << 3.0 << 0.5;
    QTest::newRow("SWR 1 to 5") << 1.0 << 5.0 << 1.0;
    QTest::newRow("rho 0 to 1") << 0.0 << 1.0 << 0.2;
    QTest::newRow("return loss from 0") << 0.0 << 40.0 << 10.0;
}

void TestChartHelpers::stepThroughBottom() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QCOMPARE(StepThroughBottom(min, max, 5), step);
    // QCOMPARE allows doubles a small relative error, which amounts to none at zero: in the rows
    // that start at 0 the first tick must be exactly 0.
    QCOMPARE(FirstTick(min, step), min);
}

void TestChartHelpers::cleanTicks_data() {
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<bool>("fixedMin");
    QTest::addColumn<bool>("fixedMax");
    QTest::addColumn<double>("wantMin");
    QTest::addColumn<double>("wantMax");
    QTest::addColumn<double>("wantStep");
    // A drag of the rubber band ends wherever the mouse let go.
    QTest::newRow("zoomed frequencies")
        << 14.1641414 << 14.2871717 << 6 << false << false << 14.15 << 14.3 << 0.05;
    QTest::newRow("zoomed ohms") << -3.71 << 41.2 << 5 << false << false << -10.0 << 50.0 << 10.0;
    // The drag ends 0.0006 past 14.2, which is 1.2% of the 0.05 step. The axis stops at 14.2
    // instead of adding a nearly empty step up to 14.25.
    QTest::newRow("a drag a pixel past a tick")
        << 14.0015 << 14.2006 << 6 << false << false << 14.0 << 14.2 << 0.05;
    QTest::newRow("a single point's room")
        << 14.0859 << 14.1141 << 6 << false << false << 14.085 << 14.115 << 0.005;
    // Ten divisions allow a step of 5 and thus an end at 50.
    QTest::newRow("more steps on a larger chart")
        << 0.0 << 47.0 << 10 << false << false << 0.0 << 50.0 << 5.0;
    QTest::newRow("a fixed bottom stays: SWR 1 to 3")
        << 1.0 << 3.0 << 5 << true << true << 1.0 << 3.0 << 0.5;
    // Only the top is free to move, from 23.4 up to 25; the fixed 0 must come back unchanged.
    QTest::newRow("return loss from 0, top automatic")
        << 0.0 << 23.4 << 5 << true << false << 0.0 << 25.0 << 5.0;
}

void TestChartHelpers::cleanTicks() {
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, divisions);
    QFETCH(bool, fixedMin);
    QFETCH(bool, fixedMax);
    QFETCH(double, wantMin);
    QFETCH(double, wantMax);
    QFETCH(double, wantStep);
    const AxisTicks t = CleanTicks(min, max, divisions, fixedMin, fixedMax);
    QVERIFY2(std::fabs(t.min - wantMin) < 1e-9 && std::fabs(t.max - wantMax) < 1e-9 &&
                 std::fabs(t.step - wantStep) < 1e-12,
             qPrintable(QString("%1 .. %2 by %3").arg(t.min).arg(t.max).arg(t.step)));
    // Nothing asked for is cut off, bar a hair at a tick.
    QVERIFY(t.min <= min + 0.02 * t.step && t.max >= max - 0.02 * t.step);
    // Both ends on a tick, so both carry a label.
    QCOMPARE(FirstTick(t.min, t.step), t.min);
    // The number of steps must be whole, up to rounding: 14.15 to 14.3 by 0.05 gives 3. Otherwise
    // the top would fall between two ticks.
    const double n = (t.max - t.min) / t.step;
    QVERIFY(std::fabs(n - std::round(n)) < 1e-6);
}

void TestChartHelpers::pinnedLabelsPushGridTicksAside() {
    // One point at 14.123 MHz, in the clean room around it: the point's own label, and grid
    // labels at whole steps that keep their distance from it.
    const auto labels = FrequencyAxisLabels({14.1, 14.15, 0.01}, {14.123}, 0.8);
    QStringList texts;
    for (const AxisLabel &l : labels)
        texts << l.text;
    // The labels at 14.12 and 14.13 lie 0.3 and 0.7 of a step from 14.123, closer than the 0.8
    // passed in, and are left out. Those at 14.11 and 14.14 are 1.3 and 1.7 steps away and stay.
    QCOMPARE(texts, (QStringList{"14.1", "14.11", "14.123", "14.14", "14.15"}));
}

// The first row puts about 233 points in each pixel column, the last only about four, so both
// heavy and light thinning are covered.
void TestChartHelpers::columnReductionKeepsEveryPeak_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("columns");
    QTest::newRow("a large comparison file on a small chart") << 100001 << 430;
    QTest::newRow("on a wide chart") << 100001 << 1300;
    QTest::newRow("a sweep on a chart squeezed narrow") << 500 << 120;
}

void TestChartHelpers::columnReductionKeepsEveryPeak() {
    QFETCH(int, points);
    QFETCH(int, columns);
    // A resonance curve with single-sample spikes up and down scattered through it.
    QList<QPointF> trace;
    const double xMin = 14.0, xMax = 14.5;
    for (int i = 0; i < points; ++i) {
        const double x = xMin + (xMax - xMin) * i / (points - 1);
        double y = 1 + 40 * (x - 14.2) * (x - 14.2);
        // Each spike is one sample wide, so taking every n-th point or averaging a column would
        // lose it.
        if (i % 997 == 13)
            y += 5;
        if (i % 1499 == 7)
            y -= 3;
        trace << QPointF(x, y);
    }
    const QList<QPointF> reduced = ReduceToColumns(trace, xMin, xMax, columns);
    // Two points per column, its lowest and its highest, plus the first and last of the trace: at
    // most 862 for 430 columns.
    QVERIFY(reduced.size() <= 2 * columns + 2);
    QCOMPARE(reduced.first(), trace.first());
    QCOMPARE(reduced.last(), trace.last());
    // Per pixel column, the same lowest and highest value as the whole trace.
    auto column = [&](double x) {
        // The last point lies at xMax and would compute to index 430 of 430 columns, so it is
        // counted in column 429.
        return std::min(columns - 1, int((x - xMin) * (columns / (xMax - xMin))));
    };
    // Infinities mark a column without points. They compare equal in both sets, so a column empty
    // in the trace must be empty in the reduced one as well.
    std::vector<double> lo(size_t(columns), INFINITY), hi(size_t(columns), -INFINITY);
    for (const QPointF &p : trace) {
        lo[size_t(column(p.x()))] = std::min(lo[size_t(column(p.x()))], p.y());
        hi[size_t(column(p.x()))] = std::max(hi[size_t(column(p.x()))], p.y());
    }
    std::vector<double> rlo(size_t(columns), INFINITY), rhi(size_t(columns), -INFINITY);
    for (int i = 0; i < reduced.size(); ++i) {
        const QPointF &p = reduced[i];
        // The lowest and highest point of a column have to come out in the order they had in the
        // trace, or the drawn line would run backwards.
        if (i > 0)
            QVERIFY(p.x() >= reduced[i - 1].x()); // still in frequency order
        rlo[size_t(column(p.x()))] = std::min(rlo[size_t(column(p.x()))], p.y());
        rhi[size_t(column(p.x()))] = std::max(rhi[size_t(column(p.x()))], p.y());
    }
    // Exact equality is intended: the reduction must pass original points through, not computed
    // ones.
    QVERIFY(lo == rlo);
    QVERIFY(hi == rhi);
}

void TestChartHelpers::shortTracesAreDrawnWhole() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<QPointF> trace{{14.0, 1}, {14.1, nan}, {14.2, 3}, {14.3, 2}};
    // Fewer points than columns: all of them but the one with no value.
    QCOMPARE(ReduceToColumns(trace, 14.0, 14.3, 400),
             (QList<QPointF>{{14.0, 1}, {14.2, 3}, {14.3, 2}}));
    // A zoomed view keeps the points that join the line to its edges.
    QList<QPointF> dense;
    for (int i = 0; i <= 1000; ++i)
        dense << QPointF(14.0 + i * 0.001, i);
    // The points are 0.001 apart, so numbers 401 to 600 are in view: 200 points on 100 columns,
    // enough to need thinning.
    const QList<QPointF> zoomed = ReduceToColumns(dense, 14.4005, 14.6005, 100);
    // The limit is two higher than for a full view, which leaves room for the neighbour on each
    // side.
    QVERIFY(zoomed.size() <= 2 * 100 + 4);
    QVERIFY(zoomed.contains(QPointF(14.0 + 400 * 0.001, 400))); // last one left of the view
    QVERIFY(zoomed.contains(QPointF(14.0 + 601 * 0.001, 601))); // first one right of it
}

// Pixels are told apart by the whole part of a coordinate: (10.5, 10.9) belongs to pixel (10, 10),
// although rounding would put it at (11, 11).
void TestChartHelpers::samePixelPointsAreDropped() {
    const QPolygonF path{{10.1, 10.1}, {10.5, 10.9}, {10.9, 10.2},
                         {11.2, 10.5}, {11.3, 10.6}, {20.0, 30.0}};
    // The second and third share the first's pixel; the fifth the fourth's, but it is not the
    // last point, which is always kept.
    QCOMPARE(DropSamePixel(path), (QPolygonF{{10.1, 10.1}, {11.2, 10.5}, {20.0, 30.0}}));
}

// No application object is created, which suffices for plain values; a test that builds a widget
// would need QTEST_MAIN.
QTEST_APPLESS_MAIN(TestChartHelpers)
#include "test_chart_helpers.moc"
