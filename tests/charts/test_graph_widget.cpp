/*
 * Exercises GraphWidget with small fixed series instead of a sweep: stored settings, axis scales,
 * drawing, mouse input, zoom, reuse and resizing. In many tests loadTwoAxes fills the widget, and
 * expectedPixel works out where a value belongs, so that a test can look for the series colour
 * there or click on it. expectedPixel reads the current plot area and axis ranges, so the widget
 * has to be grabbed or shown first. Mouse tests wait until the window is exposed and send their
 * events to the viewport.
 */
#include "chart_pixels.h"
#include "platform/charts/graph_widget.h"
#include "platform/charts/series_style.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontInfo>
#include <QSignalSpy>
#include <QValueAxis>
#include <QXYSeries>
#include <QtTest>

using namespace tarvo;

namespace {

// Both lists must have the same length, because loops sized by Y0 index Y1 as well. The values of
// Y1 lie far outside the 0 to 10 of the first axis, so a series drawn against the wrong axis
// misses its expected pixels.
const QList<double> Y0 = {1, 9, 5, 2, 7};
const QList<double> Y1 = {100, 450, 350, 170, 500};

// Two series over 14.0 .. 14.4 MHz: series 0 on axis 0 fixed at 0 .. 10, series 1 on axis 1
// scaled automatically.
void loadTwoAxes(GraphWidget &g, int method = GraphMethodLine) {
    // The counts are set before the values, since a value for a series beyond the current count is
    // dropped.
    g.setSubsets(2);
    g.setPoints(int(Y0.size()));
    for (int k = 0; k < Y0.size(); ++k) {
        g.setXData(0, k, float(14.0 + 0.1 * k));
        g.setYData(0, k, float(Y0[k]));
        g.setXData(1, k, float(14.0 + 0.1 * k));
        g.setYData(1, k, float(Y1[k]));
    }
    g.setAllowDataHotSpots(true);
    // Series are handed to the axes in order: the first axis takes series 0 and the second takes
    // series 1.
    g.setAxisSubsetCount(0, 1);
    g.setAxisSubsetCount(1, 1);
    g.setSubsetColors(0, QColor(0, 0, 192));
    g.setSubsetColors(1, QColor(192, 0, 0));
    g.setSubsetLabels(0, "Resistance");
    g.setSubsetLabels(1, "Reactance");
    // The scale rule, its limits and the plotting method go to the working axis, so the axis has
    // to be selected before they are set.
    g.setWorkingAxis(0);
    g.setManualScaleControlY(PEMSC_MINMAX);
    g.setManualMinY(0);
    g.setManualMaxY(10);
    g.setPlottingMethod(method);
    // The second axis gets a method but no scale rule. It also remains the working axis on return,
    // so a caller that wants to change the first axis must select that one again.
    g.setWorkingAxis(1);
    g.setPlottingMethod(method);
}

// Where a value should be drawn, worked out from the plot area and the axis ranges alone.
QPointF expectedPixel(GraphWidget &g, int axis, double x, double y) {
    // Screen y grows downwards, so heights are measured up from the bottom edge: on a 0 to 10 axis
    // the value 9 lies 90 percent of the height above it. The ranges are read at the time of the
    // call, so a result is out of date after a resize, a zoom or a new scale.
    const QRectF area = g.plotAreaRect();
    QValueAxis *xa = g.xAxis();
    QValueAxis *ya = g.yAxis(axis);
    return {area.left() + (x - xa->min()) / (xa->max() - xa->min()) * area.width(),
            area.bottom() - (y - ya->min()) / (ya->max() - ya->min()) * area.height()};
}

} // namespace

// Each test, and each data row, creates its own GraphWidget, so zoom, working axis and signal
// counts do not carry over.
class TestGraphWidget : public QObject {
    Q_OBJECT
private slots:
    void workingAxisReceivesAxisSettings();
    void countsKeepValuesThatStillFit();
    void seriesAreDrawnWhereTheDataPutsThem_data();
    void seriesAreDrawnWhereTheDataPutsThem();
    void scaleRulesSetTheAxes_data();
    void scaleRulesSetTheAxes();
    void clickOnPointRaisesHotSpot_data();
    void clickOnPointRaisesHotSpot();
    void everyPressRaisesMouseDown();
    void dragZoomsAndUndoZoomRestores();
    void endDotsAreDrawnWhole();
    void exportActionRaisesSignal();
    void plottingMethodChoosesSeries_data();
    void plottingMethodChoosesSeries();
    void rebuildsLeaveNoSeriesBehind();
    void growsWithItsWindow();
};

void TestGraphWidget::workingAxisReceivesAxisSettings() {
    GraphWidget g;
    g.setWorkingAxis(1);
    g.setYAxisLabel("Degrees");
    g.setManualScaleControlY(PEMSC_MIN);
    g.setManualMinY(-5);
    g.setPlottingMethod(GraphMethodSpline);
    g.setDispatchProperty(210, 2);
    g.setWorkingAxis(7); // no such axis: the working axis stays
    g.setYAxisLabel("Ohms");

    const GraphProperties &p = g.properties();
    QCOMPARE(p.WorkingAxis, 1);
    // The label sent after the rejected index 7 replaced "Degrees" here, which shows that axis 1
    // was still the working one.
    QCOMPARE(p.Axes[1].YAxisLabel, QString("Ohms"));
    QCOMPARE(p.Axes[1].ManualScaleControlY, PEMSC_MIN);
    QCOMPARE(p.Axes[1].ManualMinY, -5.0);
    QCOMPARE(p.Axes[1].PlottingMethod, GraphMethodSpline);
    QCOMPARE(p.Axes[1].dispatch(210).toInt(), 2);
    // A dispatched value is recorded both for the working axis and for the graph as a whole, while
    // the other axis does not get it.
    QCOMPARE(p.dispatch(210).toInt(), 2);
    QCOMPARE(p.Axes[0].YAxisLabel, QString());
    QCOMPARE(p.Axes[0].PlottingMethod, GraphMethodLine);
    QVERIFY(!p.Axes[0].dispatch(210).isValid());
}

void TestGraphWidget::countsKeepValuesThatStillFit() {
    GraphWidget g;
    g.setSubsets(2);
    g.setPoints(3);
    g.setYData(1, 2, 7.5f);
    g.setYData(0, 1, 1.5f);
    g.setYData(2, 0, 9.0f); // beyond the series count: dropped
    g.setPoints(5);
    // Growing from 3 to 5 points must leave each value at its own series and point, and the added
    // points read 0.
    QCOMPARE(g.yData(1, 2), 7.5f);
    QCOMPARE(g.yData(0, 1), 1.5f);
    QCOMPARE(g.yData(1, 4), 0.0f);
    g.setSubsets(1);
    // Reading a series that no longer exists gives 0 instead of failing.
    QCOMPARE(g.yData(1, 2), 0.0f);
    QCOMPARE(g.yData(0, 1), 1.5f);
}

// The sizes differ so that positions have to follow the layout and cannot match by fixed numbers.
void TestGraphWidget::seriesAreDrawnWhereTheDataPutsThem_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("method");
    QTest::newRow("on-screen size, line") << QSize(561, 465) << GraphMethodLine;
    QTest::newRow("small window, line") << QSize(300, 220) << GraphMethodLine;
    QTest::newRow("large window, spline") << QSize(1000, 760) << GraphMethodSpline;
    // A fitted curve need not pass through the data, so this row depends on the dots being drawn
    // at the measured values.
    QTest::newRow("best fit keeps the dots") << QSize(561, 465) << GraphMethodBestFit;
}

void TestGraphWidget::seriesAreDrawnWhereTheDataPutsThem() {
    QFETCH(QSize, size);
    QFETCH(int, method);
    GraphWidget g;
    g.resize(size);
    loadTwoAxes(g, method);
    // No event loop between the settings and the grab: the widget must catch up by itself.
    const QImage image = g.grab().toImage();

    QCOMPARE(g.yAxis(0)->min(), 0.0);
    QCOMPARE(g.yAxis(0)->max(), 10.0);
    QVERIFY(g.yAxis(1)->isVisible());
    // The first axis is fixed and can be compared exactly. The second scales itself, so it is
    // required only to enclose the data from 100 to 500.
    QVERIFY(g.yAxis(1)->min() <= 100 && g.yAxis(1)->max() >= 500);
    for (int k = 0; k < Y0.size(); ++k) {
        const double x = 14.0 + 0.1 * k;
        QVERIFY2(pixelNear(image, expectedPixel(g, 0, x, Y0[k]), isDarkBlue),
                 qPrintable(QString("series 0 point %1").arg(k)));
        QVERIFY2(pixelNear(image, expectedPixel(g, 1, x, Y1[k]), isDarkRed),
                 qPrintable(QString("series 1 point %1").arg(k)));
    }
    // Upside down would put the 9 of point 1 where a 1 belongs: nothing blue there.
    QVERIFY(!pixelNear(image, expectedPixel(g, 0, 14.1, 1.0), isDarkBlue, 1));
}

void TestGraphWidget::scaleRulesSetTheAxes_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<double>("manualMin");
    QTest::addColumn<double>("manualMax");
    QTest::addColumn<double>("expectedMin");
    QTest::addColumn<double>("expectedMax");
    // Data 3 .. 17.
    QTest::newRow("automatic") << PEMSC_NONE << 0.0 << 0.0 << 0.0 << 20.0;
    // Under this rule the manual maximum of 0.0 is ignored and the top stays automatic at 20. With
    // both ends fixed the data no longer matter: 10 and 17 lie above the top of 3.
    QTest::newRow("fixed bottom") << PEMSC_MIN << 1.0 << 0.0 << 1.0 << 20.0;
    QTest::newRow("fixed both") << PEMSC_MINMAX << 1.0 << 3.0 << 1.0 << 3.0;
}

void TestGraphWidget::scaleRulesSetTheAxes() {
    QFETCH(int, rule);
    QFETCH(double, manualMin);
    QFETCH(double, manualMax);
    QFETCH(double, expectedMin);
    QFETCH(double, expectedMax);
    GraphWidget g;
    g.setSubsets(1);
    g.setPoints(3);
    for (int k = 0; k < 3; ++k) {
        g.setXData(0, k, float(k));
        g.setYData(0, k, float(3 + 7 * k));
    }
    // No axis is selected beforehand, since a new widget starts with axis 0 as the working one.
    g.setManualScaleControlY(rule);
    g.setManualMinY(manualMin);
    g.setManualMaxY(manualMax);
    g.syncChart();
    QCOMPARE(g.yAxis(0)->min(), expectedMin);
    QCOMPARE(g.yAxis(0)->max(), expectedMax);
    // The second axis was given no series, so it has to stay hidden.
    QVERIFY(!g.yAxis(1)->isVisible());
}

void TestGraphWidget::clickOnPointRaisesHotSpot_data() {
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("point");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("expectedSubset");
    // The offset is in pixels from the drawn point: 3 each way still counts as a hit, 40 down does
    // not. An expected subset of -1 means that no signal may arrive.
    QTest::newRow("on a resistance point") << 0 << 1 << QPoint(0, 0) << 0;
    QTest::newRow("a few pixels off a reactance point") << 1 << 3 << QPoint(3, -3) << 1;
    QTest::newRow("far from every point") << 0 << 2 << QPoint(0, 40) << -1;
}

void TestGraphWidget::clickOnPointRaisesHotSpot() {
    QFETCH(int, axis);
    QFETCH(int, point);
    QFETCH(QPoint, offset);
    QFETCH(int, expectedSubset);
    GraphWidget g;
    g.resize(561, 465);
    loadTwoAxes(g);
    g.show();
    // The click position is worked out from the plot area, which has to be laid out at the
    // window's actual size first.
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy hotSpots(&g, &GraphWidget::dataHotSpot);

    const QList<double> &ys = axis == 0 ? Y0 : Y1;
    const QPointF at = expectedPixel(g, axis, 14.0 + 0.1 * point, ys[point]);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at.toPoint() + offset);

    if (expectedSubset < 0) {
        QCOMPARE(hotSpots.count(), 0);
    } else {
        QCOMPARE(hotSpots.count(), 1);
        // The signal carries the series first and the point second.
        QCOMPARE(hotSpots[0][0].toInt(), expectedSubset);
        QCOMPARE(hotSpots[0][1].toInt(), point);
    }
}

void TestGraphWidget::everyPressRaisesMouseDown() {
    GraphWidget g;
    g.resize(561, 465);
    loadTwoAxes(g);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy downs(&g, &GraphWidget::mouseDown);
    QSignalSpy hotSpots(&g, &GraphWidget::dataHotSpot);
    // Both clicks go to the same data point, value 9 at 14.1, so the button is the only difference
    // between them.
    const QPoint onPoint = expectedPixel(g, 0, 14.1, 9).toPoint();

    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, onPoint);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, onPoint);
    QCOMPARE(downs.count(), 2);
    QCOMPARE(downs[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(downs[1][0].value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(hotSpots.count(), 1); // the right button hits no point
}

void TestGraphWidget::dragZoomsAndUndoZoomRestores() {
    GraphWidget g;
    g.resize(561, 465);
    loadTwoAxes(g);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const QRectF area = g.plotAreaRect();
    const double fullMin = g.xAxis()->min(), fullMax = g.xAxis()->max();

    // Drag over the left half of the plot and its lower two thirds, away from every point.
    const QPoint from = (area.topLeft() + QPointF(2, area.height() * 0.3)).toPoint();
    // The drag starts 30 percent down from the top and ends at the middle of the width, so the
    // zoomed view should reach to about 7 on the first axis and 14.2 in frequency. The checks
    // leave slack: less than 0.6 of the full width and a top below 10.
    const QPoint to = QPointF(area.center().x(), area.bottom() - 2).toPoint();
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(g.viewport(), to);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, to);
    QVERIFY(g.isZoomed());
    QVERIFY(g.xAxis()->max() < fullMin + 0.6 * (fullMax - fullMin));
    QVERIFY(g.yAxis(0)->max() < 10);

    // A rebuild during a sweep keeps the zoom on the same values, even when a new point moves
    // the automatic scale of the second axis.
    const double x0 = g.xAxis()->min(), x1 = g.xAxis()->max();
    const double y0 = g.yAxis(1)->min(), y1 = g.yAxis(1)->max();
    g.setYData(0, 0, 2.0f);
    // 2500 is five times the largest earlier value, so the automatic range of the second axis has
    // to change. The comparisons that follow would fail if the zoom were kept as a share of that
    // range.
    g.setYData(1, 4, 2500.0f);
    g.syncChart();
    QCOMPARE(g.xAxis()->min(), x0);
    QCOMPARE(g.xAxis()->max(), x1);
    QCOMPARE(g.yAxis(1)->min(), y0);
    QCOMPARE(g.yAxis(1)->max(), y1);
    QVERIFY(g.isZoomed());

    // After the undo the first axis returns to its fixed 10, while the second takes the range that
    // fits the data now and not the one from before the drag.
    g.setPEactions(UNDO_ZOOM);
    g.syncChart();
    QVERIFY(!g.isZoomed());
    QCOMPARE(g.xAxis()->min(), fullMin);
    QCOMPARE(g.xAxis()->max(), fullMax);
    QCOMPARE(g.yAxis(0)->max(), 10.0);
    QVERIFY(g.yAxis(1)->max() >= 2500); // the full view takes the new point in
}

void TestGraphWidget::endDotsAreDrawnWhole() {
    GraphWidget g;
    g.resize(561, 465);
    loadTwoAxes(g);
    // loadTwoAxes leaves the second axis selected, so without this line the new minimum would go
    // to the wrong axis.
    g.setWorkingAxis(0);
    g.setManualMinY(1); // the second point sits on the fixed bottom
    g.setYData(0, 1, 1.0f);
    const QImage image = g.grab().toImage();
    const QRectF area = g.plotAreaRect();
    const double radius = MarkerDiameter(g.properties().style(0), 0) / 2;
    // The probes below lie at radius - 1 from the centre of a dot. With a radius under 2 they
    // would hardly leave the centre, and a dot cut off at the frame could pass.
    QVERIFY(radius >= 2);
    // The first and last points lie on the frame's left and right edge: their dots reach out
    // past it by their radius.
    const QPointF first = *g.pointPosition(0, 0);
    const QPointF last = *g.pointPosition(0, 4);
    QVERIFY2(std::fabs(first.x() - area.left()) <= 1,
             qPrintable(QString("%1 vs %2").arg(first.x()).arg(area.left())));
    QVERIFY2(std::fabs(last.x() - area.right()) <= 1,
             qPrintable(QString("%1 vs %2").arg(last.x()).arg(area.right())));
    // The probe sits one pixel inside the dot's outer edge, beyond the frame. A margin of 0 keeps
    // neighbouring pixels from counting.
    QVERIFY(pixelNear(image, first - QPointF(radius - 1, 0), isDarkBlue, 0));
    QVERIFY(pixelNear(image, last + QPointF(radius - 1, 0), isDarkBlue, 0));
    // Point 1 now has the value 1, equal to the fixed minimum, so the lower half of its dot
    // reaches below the plot area.
    const QPointF bottom = *g.pointPosition(0, 1);
    QVERIFY(pixelNear(image, bottom + QPointF(0, radius - 1), isDarkBlue, 0));
}

void TestGraphWidget::exportActionRaisesSignal() {
    GraphWidget g;
    QSignalSpy exports(&g, &GraphWidget::exportRequested);
    // Both actions go through the same setter, so the undo comes first to show that it does not
    // raise the export signal.
    g.setPEactions(UNDO_ZOOM);
    QCOMPARE(exports.count(), 0);
    g.setPEactions(LAUNCH_EXPORT_DIALOG);
    QCOMPARE(exports.count(), 1);
    QCOMPARE(g.properties().PEactions, LAUNCH_EXPORT_DIALOG);
}

void TestGraphWidget::plottingMethodChoosesSeries_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("drawnAs");
    QTest::addColumn<bool>("throughThePoints");
    QTest::newRow("line") << GraphMethodLine << "QLineSeries" << true;
    QTest::newRow("spline") << GraphMethodSpline << "QSplineSeries" << true;
    // The class name alone cannot tell a fitted curve from a plain line, as both are QLineSeries.
    // The number of points does: 5 for the data, more for the sampled curve.
    QTest::newRow("best fit: a sampled curve") << GraphMethodBestFit << "QLineSeries" << false;
}

void TestGraphWidget::plottingMethodChoosesSeries() {
    QFETCH(int, method);
    QFETCH(QString, drawnAs);
    QFETCH(bool, throughThePoints);
    GraphWidget g;
    loadTwoAxes(g, method);
    g.syncChart();
    QCOMPARE(g.visibleSeriesCount(), 2);
    for (QAbstractSeries *s : g.chart()->series()) {
        // Hidden series may remain in the chart and are skipped. The count of 2 checked above
        // ensures that the loop has something to compare.
        if (!s->isVisible())
            continue;
        // The exact class name is compared because QSplineSeries derives from QLineSeries, so a
        // cast to QLineSeries would accept a spline as well.
        QCOMPARE(QString(s->metaObject()->className()), drawnAs);
        const auto *xy = static_cast<QXYSeries *>(s);
        if (throughThePoints)
            QCOMPARE(xy->count(), int(Y0.size()));
        else
            QVERIFY(xy->count() > int(Y0.size()));
    }
}

void TestGraphWidget::rebuildsLeaveNoSeriesBehind() {
    GraphWidget g;
    g.resize(561, 465);
    // Three methods and two series counts repeat together every 6 rounds, so 30 rounds go through
    // all six combinations five times.
    const int methods[] = {GraphMethodLine, GraphMethodSpline, GraphMethodBestFit};
    for (int round = 0; round < 30; ++round) {
        loadTwoAxes(g, methods[round % 3]);
        g.setSubsets(round % 2 ? 1 : 2);
        g.setAxisSubsetCount(1, round % 2 ? 0 : 1);
        (void)g.grab();
    }
    // The first run lets the chart create whatever it keeps for reuse. The second ends in the same
    // state, best fit with one series, so any difference in the count is an object left behind by
    // a rebuild.
    const int children = int(g.chart()->findChildren<QObject *>().size());
    for (int round = 0; round < 30; ++round) {
        loadTwoAxes(g, methods[round % 3]);
        g.setSubsets(round % 2 ? 1 : 2);
        g.setAxisSubsetCount(1, round % 2 ? 0 : 1);
        (void)g.grab();
    }
    QCOMPARE(int(g.chart()->findChildren<QObject *>().size()), children);
    // One frequency axis and two value axes.
    QCOMPARE(int(g.chart()->axes().size()), 3);
}

// A window made larger gives the graph larger text, more grid steps and a larger plot, once the
// resize has been handled: no rebuild by the program is needed.
void TestGraphWidget::growsWithItsWindow() {
    GraphWidget g;
    g.resize(540, 445);
    loadTwoAxes(g);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // Lets pending layout work finish, so that the sizes recorded next are settled ones.
    QCoreApplication::processEvents();
    // QFontInfo reports the font that is really used, in pixels, even if it was requested in
    // points.
    const int font = QFontInfo(g.xAxis()->labelsFont()).pixelSize();
    const auto labels = qobject_cast<QCategoryAxis *>(g.xAxis())->categoriesLabels().size();
    const QRectF plot = g.plotAreaRect();
    const double step = g.yAxis(1)->tickInterval();

    g.resize(1400, 900);
    // The resize is handled through events, and the QTRY macros keep processing them until the
    // condition holds or time runs out. The window becomes about 2.6 times as wide, while the text
    // may grow by half at most.
    QTRY_VERIFY(g.plotAreaRect().width() > 2 * plot.width());
    QTRY_VERIFY(QFontInfo(g.xAxis()->labelsFont()).pixelSize() > font);
    QVERIFY(QFontInfo(g.xAxis()->labelsFont()).pixelSize() <= 1.5 * font); // gently
    QVERIFY(qobject_cast<QCategoryAxis *>(g.xAxis())->categoriesLabels().size() > labels);
    // A smaller interval means more grid steps, as the data and so the span to cover are
    // unchanged.
    QVERIFY(g.yAxis(1)->tickInterval() < step);

    // And back: as it was.
    g.resize(540, 445);
    QTRY_COMPARE(QFontInfo(g.xAxis()->labelsFont()).pixelSize(), font);
    QCOMPARE(qobject_cast<QCategoryAxis *>(g.xAxis())->categoriesLabels().size(), labels);
}

QTEST_MAIN(TestGraphWidget)
#include "test_graph_widget.moc"
