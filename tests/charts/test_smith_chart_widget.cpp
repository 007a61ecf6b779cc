/*
 * Draws a SmithChartWidget into an image and checks its pixels, hit testing and signals against
 * positions worked out from the reflection coefficient alone. The drawing and clicking tests fill
 * the chart through loadPath, ask expectedPixel where an impedance belongs, then look for red
 * there or click there. Each test builds its own chart, so no state passes between them. The zoom
 * test takes its full-view measurements before it drags, because it needs them to place the box
 * and to judge the result.
 */
#include "chart_pixels.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/charts/smith_geometry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;

namespace {

struct Impedance {
    double r, x; // normalised
};
// As reflection coefficients these are 0, -0.2+0.4j, 0.4-0.2j, about 0.02+0.82j and 0.6+0.2j. They
// lie well apart, so a click near one cannot be taken for another. The tests pick points by index,
// so keep the order or change the tests with it.
const QList<Impedance> Path = {{1.0, 0.0}, {0.5, 0.5}, {2.0, -1.0}, {0.2, 1.0}, {3.0, 2.0}};

// Sizes the chart to one subset and five points, then fills in the values. The pure red is what
// the isRed checks look for, and clickOnPointRaisesHotSpot depends on data hot spots being
// switched on.
void loadPath(SmithChartWidget &chart) {
    chart.setSubsets(1);
    chart.setPoints(int(Path.size()));
    for (int k = 0; k < Path.size(); ++k) {
        chart.setXData(0, k, float(Path[k].r));
        chart.setYData(0, k, float(Path[k].x));
    }
    chart.setSubsetColors(0, QColor(255, 0, 0));
    chart.setSubsetLabels(0, "Sweep");
    chart.setAllowDataHotSpots(true);
    chart.setDataShadows(PEDS_NONE);
}

// Where Γ should be drawn, from the plot square alone: at full view the unit circle is
// centred in it, and Γ's imaginary part points up.
QPointF expectedPixel(const SmithChartWidget &chart, double r, double x) {
    const SmithLayout layout = chart.currentLayout();
    // The optional is dereferenced unchecked, so pass only impedances that have a coefficient; r =
    // -1 with x = 0 would divide by zero.
    const QPointF gamma = *ReflectionCoefficient(r, x);
    const QPointF centre = layout.plotRect.center();
    const double radius = layout.unitRadius();
    // Widget y grows downwards, so the imaginary part is subtracted: (0.2, 1.0) lands about 0.82
    // radii above the centre.
    return {centre.x() + gamma.x() * radius, centre.y() - gamma.y() * radius};
}

} // namespace

class TestSmithChartWidget : public QObject {
    Q_OBJECT
private slots:
    void annotationListsGrowAndEmpty();
    void pathIsDrawnAtReflectionCoefficients_data();
    void pathIsDrawnAtReflectionCoefficients();
    void nullPointsAreLeftOut();
    void clickOnPointRaisesHotSpot_data();
    void clickOnPointRaisesHotSpot();
    void dragZoomsAndUndoZoomRestores();
    void actionsRaiseSignals();
};

void TestSmithChartWidget::annotationListsGrowAndEmpty() {
    SmithChartWidget chart;
    // Writing index 3 of an empty list grows it to four entries, 0 to 3. The colour set at the
    // same index must not add a fifth, and the skipped entry 1 keeps an empty text.
    chart.setGraphAnnotationText(3, "14.35");
    chart.setGraphAnnotationColor(3, QColor(100, 255, 100));
    QCOMPARE(chart.properties().Annotations.size(), size_t(4));
    QCOMPARE(chart.properties().annotation(3).Text, QString("14.35"));
    QCOMPARE(chart.properties().annotation(1).Text, QString());

    chart.setGraphAnnotationY(-1, 0); // index -1 of any list empties them all
    QVERIFY(chart.properties().Annotations.empty());
    chart.setGraphAnnotationX(-7, 1); // other negative indexes are ignored
    QVERIFY(chart.properties().Annotations.empty());
}

void TestSmithChartWidget::pathIsDrawnAtReflectionCoefficients_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("on-screen size") << QSize(577, 467);
    QTest::newRow("wide and low") << QSize(700, 260);
    QTest::newRow("narrow and tall") << QSize(260, 600);
}

void TestSmithChartWidget::pathIsDrawnAtReflectionCoefficients() {
    QFETCH(QSize, size);
    SmithChartWidget chart;
    chart.resize(size);
    loadPath(chart);
    const QImage image = chart.grab().toImage();

    const SmithLayout layout = chart.currentLayout();
    QVERIFY(layout.plotRect.width() <= size.width() && layout.plotRect.height() <= size.height());
    QCOMPARE(layout.plotRect.width(), layout.plotRect.height()); // circles stay round
    for (int k = 0; k < Path.size(); ++k)
        QVERIFY2(pixelNear(image, expectedPixel(chart, Path[k].r, Path[k].x), isRed),
                 qPrintable(QString("point %1").arg(k)));
    // Mirrored across the real axis there is no point (a flipped sign would put one there).
    QVERIFY(!pixelNear(image, expectedPixel(chart, 0.2, -1.0), isRed, 1));
}

void TestSmithChartWidget::nullPointsAreLeftOut() {
    SmithChartWidget chart;
    chart.resize(577, 467);
    loadPath(chart);
    chart.setNullDataValueX(-99999);
    chart.setNullDataValueY(-99999);
    // One null coordinate is enough to drop the point, as its Y is still 1.0. The marker -99999 is
    // a whole number a float holds exactly, so the comparison with the null value cannot fail
    // through rounding.
    chart.setXData(0, 3, -99999);
    QVERIFY(!chart.pointPosition(0, 3));
    QVERIFY(chart.pointPosition(0, 2));
    const QImage image = chart.grab().toImage();
    QVERIFY(pixelNear(image, expectedPixel(chart, 3.0, 2.0), isRed));
    QVERIFY(!pixelNear(image, expectedPixel(chart, 0.2, 1.0), isRed, 1));
}

void TestSmithChartWidget::clickOnPointRaisesHotSpot_data() {
    QTest::addColumn<int>("point");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("expected");
    QTest::newRow("on the centre point") << 0 << QPoint(0, 0) << 0;
    QTest::newRow("a few pixels off a point") << 2 << QPoint(-3, 4) << 2;
    // 30 pixels below point 3 there is no other point within reach, so no hot spot is expected; -1
    // stands for none.
    QTest::newRow("too far off") << 3 << QPoint(0, 30) << -1;
}

void TestSmithChartWidget::clickOnPointRaisesHotSpot() {
    QFETCH(int, point);
    QFETCH(QPoint, offset);
    QFETCH(int, expected);
    SmithChartWidget chart;
    chart.resize(577, 467);
    loadPath(chart);
    QSignalSpy hotSpots(&chart, &SmithChartWidget::dataHotSpot);
    QSignalSpy downs(&chart, &SmithChartWidget::mouseDown);
    const QPoint at = expectedPixel(chart, Path[point].r, Path[point].x).toPoint() + offset;
    QTest::mouseClick(&chart, Qt::LeftButton, {}, at);
    QCOMPARE(downs.count(), 1);
    QCOMPARE(hotSpots.count(), expected < 0 ? 0 : 1);
    if (expected >= 0) {
        QCOMPARE(hotSpots[0][0].toInt(), 0);
        QCOMPARE(hotSpots[0][1].toInt(), expected);
    }
    // A right click on the same spot reports mouseDown with its button but adds no hot spot, so
    // the count stays as the left click left it.
    QTest::mouseClick(&chart, Qt::RightButton, {}, at);
    QCOMPARE(downs.last()[0].value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(hotSpots.count(), expected < 0 ? 0 : 1);
}

void TestSmithChartWidget::dragZoomsAndUndoZoomRestores() {
    SmithChartWidget chart;
    chart.resize(577, 467);
    loadPath(chart);
    const double fullRadius = chart.currentLayout().unitRadius();
    const QPointF centre = chart.currentLayout().plotRect.center();

    // Drag a box around the upper right quarter, clear of every point.
    const QPoint from = (centre + QPointF(fullRadius * 0.6, -fullRadius * 0.9)).toPoint();
    // In reflection coefficients the box spans 0.6 to 0.95 across and about 0.6 to 0.9 up. The
    // press must miss every point, so that it starts a drag and not a hot spot.
    const QPoint to = (centre + QPointF(fullRadius * 0.95, -fullRadius * 0.6)).toPoint();
    QTest::mousePress(&chart, Qt::LeftButton, {}, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, to);
    QVERIFY(chart.isZoomed());
    // The box is at most 0.35 radii wide where the full circle takes 2, a growth of over five
    // times, so a factor of 3 leaves room for margins and rounding.
    QVERIFY(chart.currentLayout().unitRadius() > 3 * fullRadius);

    chart.setPEactions(UNDO_ZOOM);
    QVERIFY(!chart.isZoomed());
    QCOMPARE(chart.currentLayout().unitRadius(), fullRadius);
}

void TestSmithChartWidget::actionsRaiseSignals() {
    SmithChartWidget chart;
    QSignalSpy exports(&chart, &SmithChartWidget::exportRequested);
    chart.setPEactions(RESET_IMAGE);
    chart.setPEactions(UNDO_ZOOM);
    QCOMPARE(exports.count(), 0);
    chart.setPEactions(LAUNCH_EXPORT_DIALOG);
    QCOMPARE(exports.count(), 1);
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestSmithChartWidget)
#include "test_smith_chart_widget.moc"
