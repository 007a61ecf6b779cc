#include "platform/charts/axis_scale.h"
#include "platform/charts/best_fit.h"
#include "platform/charts/chart_codes.h"
#include "platform/charts/hot_spot.h"
#include "platform/charts/zoom_window.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace tarvo;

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
};

void TestChartHelpers::bestFitRecoversPolynomial_data() {
    QTest::addColumn<int>("degree");
    QTest::addColumn<QList<double>>("coeffs"); // c0 + c1 f + c2 f^2 ..., f in MHz
    QTest::newRow("parabola of an SWR dip at 14.2 MHz")
        << 2 << QList<double>{1.2 + 40 * 14.2 * 14.2, -80 * 14.2, 40};
    QTest::newRow("straight line") << 1 << QList<double>{3, 0.5};
    QTest::newRow("quartic") << 4 << QList<double>{1, -2, 0.5, 0.25, -0.125};
}

void TestChartHelpers::bestFitRecoversPolynomial() {
    QFETCH(int, degree);
    QFETCH(QList<double>, coeffs);
    // Raw frequencies, as the graph hands them: a fit on unscaled powers of 14 would drift.
    auto f = [&](double x) {
        double y = 0;
        for (int k = int(coeffs.size()) - 1; k >= 0; --k)
            y = y * x + coeffs[k];
        return y;
    };
    QList<QPointF> points;
    const double start = degree == 2 ? 14.0 : -1.0;
    const double step = degree == 2 ? 0.025 : 0.2;
    for (int i = 0; i < 17; ++i)
        points << QPointF(start + step * i, f(start + step * i));

    const QList<QPointF> curve = BestFitCurve(points, degree, 50);
    QCOMPARE(curve.size(), 50);
    QCOMPARE(curve.first().x(), points.first().x());
    QVERIFY(std::fabs(curve.last().x() - points.last().x()) < 1e-12);
    for (const QPointF &c : curve)
        QVERIFY2(std::fabs(c.y() - f(c.x())) < 1e-6 * (1 + std::fabs(f(c.x()))),
                 qPrintable(QString("at %1: %2 vs %3").arg(c.x()).arg(c.y()).arg(f(c.x()))));
}

void TestChartHelpers::bestFitWithTooFewPoints_data() {
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QList<QPointF>>("expected");
    QTest::newRow("no points") << QList<QPointF>{} << QList<QPointF>{};
    QTest::newRow("one point: flat through it")
        << QList<QPointF>{{14.0, 2.0}} << QList<QPointF>{{14.0, 2.0}, {14.0, 2.0}};
    QTest::newRow("two points: the line through them")
        << QList<QPointF>{{14.0, 1.0}, {14.5, 2.0}} << QList<QPointF>{{14.0, 1.0}, {14.5, 2.0}};
}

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
    QTest::newRow("automatic, value on a step gets room")
        << 25.0 << 50.0 << PEMSC_NONE << 0.0 << 0.0 << 20.0 << 60.0;
    QTest::newRow("meter rounding is not magnified")
        << 56.96 << 57.01 << PEMSC_NONE << 0.0 << 0.0 << 54.0 << 60.0;
    QTest::newRow("all values equal") << 50.0 << 50.0 << PEMSC_NONE << 0.0 << 0.0 << 40.0 << 60.0;
    QTest::newRow("all zero") << 0.0 << 0.0 << PEMSC_NONE << 0.0 << 0.0 << -1.5 << 1.5;
    QTest::newRow("fixed bottom") << 0.5 << 17.0 << PEMSC_MIN << 0.0 << 0.0 << 0.0 << 20.0;
    QTest::newRow("fixed bottom above every value")
        << -9.0 << -3.0 << PEMSC_MIN << 0.0 << 0.0 << 0.0 << 1.5;
    QTest::newRow("fixed both ignore the data")
        << 0.0 << 40.0 << PEMSC_MINMAX << 1.0 << 3.0 << 1.0 << 3.0;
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
    QVERIFY2(std::fabs(r.min - min) < 1e-9 && std::fabs(r.max - max) < 1e-9,
             qPrintable(QString("%1 .. %2").arg(r.min).arg(r.max)));
}

void TestChartHelpers::nearestDataPoint_data() {
    QTest::addColumn<QPointF>("click");
    QTest::addColumn<int>("subset");
    QTest::addColumn<int>("point");
    QTest::newRow("on a point") << QPointF(100, 50) << 0 << 1;
    QTest::newRow("nearer to the other series") << QPointF(100, 57) << 1 << 1;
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
        if (p == 3)
            return std::nullopt;
        return QPointF(100.0 * p, s == 0 ? 50 : 60);
    };
    const DataPointHit hit = NearestDataPoint(2, 4, locate, click, HotSpotRadius(PEHSS_LARGE));
    QCOMPARE(hit.subset, subset);
    QCOMPARE(hit.point, point);
}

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
    QTest::newRow("ends off the grid")
        << 14.0f << 14.34f << true << QStringList{"14", "14.1", "14.2", "14.3", "14.34"};
    QTest::newRow("a grid tick crowding an end gives way")
        << 14.0f << 14.31f << true << QStringList{"14", "14.1", "14.2", "14.31"};
    QTest::newRow("500 points of 1 kHz")
        << 14.0f << 14.499f << true << QStringList{"14", "14.1", "14.2", "14.3", "14.4", "14.499"};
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
        QVERIFY(label.value >= double(min) && label.value <= double(max));
    }
    QCOMPARE(got, texts);
    if (labelEnds && !labels.empty()) {
        QCOMPARE(labels.front().value, double(min)); // on the first and last point exactly
        QCOMPARE(labels.back().value, double(max));
    }
}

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
    QCOMPARE(FirstTick(min, step), min);
}

QTEST_APPLESS_MAIN(TestChartHelpers)
#include "test_chart_helpers.moc"
