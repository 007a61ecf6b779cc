// The readout under the pointer, the marks of a finished sweep and the comparison trace, on
// the two chart controls.
#include "chart_pixels.h"
#include "platform/charts/chart_hover.h"
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/charts/smith_layout.h"
#include "tarvoplot/charts/chart_layers.h"
#include "tarvoplot/charts/chart_overlays.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/charts/readout_model.h"
#include "tarvoplot/charts/smith_chart_view.h"

#include <QApplication>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QMouseEvent>
#include <QValueAxis>
#include <QtTest>

using namespace tarvo;

namespace {

// A measured sweep over 14.0 to 14.35 MHz with its lowest SWR (1.05) at 14.15 MHz.
SweepDataSet measuredSweep() {
    SweepDataSet data;
    // From 14.0 to 14.35 in steps of 0.05 there are eight points, as many as the table of SWR
    // values below. A wider range or a finer step would make the loop read past the end of that
    // table.
    data.SetRange(14.0, 14.35, 0.05);
    const double swr[] = {3.0, 2.4, 1.7, 1.05, 1.3, 1.8, 2.6, 3.5};
    // The arrays of the data set are filled from index 1, while the charts in these tests number
    // their points from 0. Point 4 here (14.15 MHz, 50 + j0) is therefore point 3 to a chart.
    for (int i = 1; i <= data.PointCount; ++i) {
        data.SwrValues[i] = swr[i - 1];
        // R runs from 35 to 70 ohms and X from -30 to 40, so X is exactly zero at the fourth
        // point. The tests below rely on these round numbers.
        data.Resistance[i] = 30 + 5 * i;
        data.Reactance[i] = -40 + 10 * i;
        data.ZMagnitude[i] = std::hypot(data.Resistance[i], data.Reactance[i]);
        data.ZPhase[i] = std::atan2(data.Reactance[i], data.Resistance[i]) * 57.3;
        data.ReturnLossValues[i] = 10 + i;
    }
    data.MeasuredCount = data.PointCount;
    // Set by hand to the largest entry of the table; change it together with the table.
    data.MaxSwr = 3.5;
    return data;
}

// The same sweep with R and X even about 14.15 MHz, where they give a perfect match: the
// lowest point lies there exactly, whatever the meter's rounded SWR says.
SweepDataSet markedSweep() {
    SweepDataSet data = measuredSweep();
    // Points 3 and 5 are 14.10 and 14.20 MHz, where X is -10 and 10. With R at 50 on both sides
    // instead of 45 and 55, the impedances mirror each other about point 4. The SWR values stay as
    // they were, 1.05 at the lowest.
    data.Resistance[3] = data.Resistance[5] = 50;
    return data;
}

// Sends a move with no button held, at a position in the surface's own coordinates. sendEvent
// delivers it before returning, so a test can check the hover state on its next line.
void moveTo(QWidget *surface, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
}

void leave(QWidget *widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// Draws a widget, shown or not, into an image of its own size. The white fill is needed because a
// new QImage holds undefined pixels, and the colour counts would pick those up.
QImage rendered(QWidget *widget) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

// Pixels of about the given colour, in the whole image or a part of it.
int pixelsLike(const QImage &image, QColor colour, int tolerance, QRect area = {}) {
    // A default QRect is null and stands for the whole image. A null rectangle passed in by a
    // caller counts everything too, so a legend area must be a real one.
    if (area.isNull())
        area = image.rect();
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the area, hence the
    // inclusive comparisons.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The tolerance holds for each channel on its own: with 12, a pixel 12 off in red,
            // green and blue still counts, and one 13 off in red alone does not.
            if (qAbs(c.red() - colour.red()) <= tolerance &&
                qAbs(c.green() - colour.green()) <= tolerance &&
                qAbs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

// Turns a sweep into a comparison sweep with R and X both multiplied by scale, so that its curves
// lie apart from the live ones. Scale 2 makes 35 - j30 into 70 - j60. The other values of a point
// come from ReferencePointFromImpedance, not from the sweep's measured SWR or return loss.
ReferenceSweep referenceOf(const SweepDataSet &data, double scale) {
    ReferenceSweep reference{QStringLiteral("before.s1p"), {}};
    for (int i = 1; i <= data.PointCount; ++i)
        reference.points.push_back(ReferencePointFromImpedance(
            data.PointFrequency(i), data.Resistance[i] * scale, data.Reactance[i] * scale));
    return reference;
}

} // namespace

// The tests share no state: each builds its own data and widgets. A slot whose name ends in _data
// supplies the rows for the slot of the same name without it, which Qt Test runs once per row.
class TestChartOverlays : public QObject {
    Q_OBJECT
private slots:
    // The corner rows leave no room for a 120 by 60 box on one or two sides of the pointer, so the
    // placement has to switch sides. In the last row the point lies 10 right of and 10 above the
    // pointer, so staying clear of the pointer alone is not enough.
    void readoutPlacement_data() {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("middle") << QPointF(200, 150) << QPointF(203, 152);
        QTest::newRow("top right corner") << QPointF(395, 3) << QPointF(396, 2);
        QTest::newRow("bottom left corner") << QPointF(2, 297) << QPointF(4, 296);
        QTest::newRow("top left corner") << QPointF(1, 1) << QPointF(0, 0);
        QTest::newRow("pointer beside the point") << QPointF(180, 150) << QPointF(190, 140);
    }
    void readoutPlacement() {
        QFETCH(QPointF, pointer);
        QFETCH(QPointF, point);
        const QRectF bounds(0, 0, 400, 300);
        const QRectF r = PlaceReadout(QSizeF(120, 60), pointer, point, 6, bounds);
        QCOMPARE(r.size(), QSizeF(120, 60));
        QVERIFY(bounds.contains(r));
        // QRectF::contains counts the edge as inside, so the point must lie more than 6 from the
        // box in at least one direction.
        QVERIFY(!r.adjusted(-6, -6, 6, 6).contains(point));  // the point stays in sight
        // Half the diagonal of the box is about 67, which leaves some 53 for the distance between
        // its nearest corner and the pointer.
        QVERIFY(QLineF(r.center(), pointer).length() < 120); // and the readout near the pointer
    }

    void graphReadoutFollowsThePointer() {
        SweepDataSet data = measuredSweep();
        GraphWidget graph;
        graph.resize(640, 420);
        ConfigureGraph(graph, data, 0, false, false);
        // The lambda holds a reference to data, so a later change to the data shows in the next
        // text asked for. data is declared before the graph and so outlives it.
        graph.setReadoutSource([&](int, int k) { return PointReadoutText(data, k); });
        graph.show();

        // Series 1 of R+jX is the reactance, and index 3 counts from 0, which makes it element 4
        // of the data.
        const QPointF at = *graph.pointPosition(1, 3); // the reactance of 14.15 MHz
        // Slightly off the point: the readout must pick the nearby point and not need an exact
        // hit.
        moveTo(graph.viewport(), at + QPointF(2, 1));
        QVERIFY(graph.hover().isShown());
        const QLabel *label = graph.hover().label();
        QVERIFY(label->isVisible());
        // From the formulas for i = 4: R is 30 + 20, X is -40 + 40, and return loss is 10 + 4.
        QCOMPARE(label->text(), QStringLiteral("14.150 MHz\nR 50.0 \u03a9   X 0.0 \u03a9\n|Z| 50.0 "
                                               "\u03a9   phase 0.0\u00b0\nSWR 1.05   RL 14.0 dB"));
        QVERIFY(graph.viewport()->rect().contains(label->geometry()));
        QVERIFY(!label->geometry().adjusted(-4, -4, 4, 4).contains(at.toPoint()));

        // The readout reads the data as they are now, and follows a rebuild at once.
        data.FlipSign(2);
        // Chart index 1 is element 2, where X was -40 + 20 = -20 before the flip. The graph has
        // not been configured again, so the pointer goes to where the old value is drawn while the
        // label already reads 20.0.
        const QPointF second = *graph.pointPosition(1, 1);
        moveTo(graph.viewport(), second);
        QVERIFY2(label->text().contains(QStringLiteral("X 20.0")), qPrintable(label->text()));
        data.FlipSign(2);
        ConfigureGraph(graph, data, 0, false, false);
        // No mouse event comes between the rebuild and the check, so the label has to be renewed
        // by the rebuild itself, with the pointer resting where it was.
        graph.syncChart();
        QVERIFY2(label->text().contains(QStringLiteral("X -20.0")), qPrintable(label->text()));

        // Away from every point, and out of the chart, it goes.
        moveTo(graph.viewport(), graph.plotAreaRect().topLeft() + QPointF(3, 3));
        QVERIFY(!graph.hover().isShown());
        moveTo(graph.viewport(), at);
        QVERIFY(graph.hover().isShown());
        // Moves go to the viewport, but the leave event goes to the graph widget itself; that too
        // must hide the readout.
        leave(&graph);
        QVERIFY(!graph.hover().isShown());
        QVERIFY(!label->isVisible());
    }

    // The readout label lies over the plot near the pointer. It must not keep a click from
    // reaching the graph, so a click on a hovered point still has to give exactly one dataHotSpot
    // signal.
    void clickStillFlipsWithTheReadoutShown() {
        GraphWidget graph;
        graph.resize(640, 420);
        SweepDataSet data = measuredSweep();
        ConfigureGraph(graph, data, 0, false, false);
        graph.setReadoutSource([&](int, int k) { return PointReadoutText(data, k); });
        graph.show();
        QSignalSpy hotSpots(&graph, &GraphWidget::dataHotSpot);
        const QPointF at = *graph.pointPosition(1, 5);
        moveTo(graph.viewport(), at);
        QVERIFY(graph.hover().isShown());
        QTest::mouseClick(graph.viewport(), Qt::LeftButton, {}, at.toPoint());
        QCOMPARE(hotSpots.size(), 1);
        // The signal's second argument is the point, counted from 0 as in pointPosition.
        QCOMPARE(hotSpots[0][1].toInt(), 5);
    }

    void smithReadoutFollowsThePointer() {
        const SweepDataSet data = measuredSweep();
        SmithChartWidget smith;
        smith.resize(500, 500);
        ConfigureSmithChart(smith, data);
        smith.setReadoutSource([&](int, int k) { return PointReadoutText(data, k); });
        smith.show();
        // Index 6 is element 7 of the data: R is 30 + 35 = 65 and X is -40 + 70 = 30. The Smith
        // chart takes its mouse events directly, without a viewport.
        const QPointF at = *smith.pointPosition(0, 6);
        moveTo(&smith, at);
        QVERIFY(smith.hover().isShown());
        const QLabel *label = smith.hover().label();
        QVERIFY(
            label->text().startsWith(QStringLiteral("14.300 MHz\nR 65.0 \u03a9   X 30.0 \u03a9")));
        QVERIFY(smith.rect().contains(label->geometry()));
        QVERIFY(!label->geometry().adjusted(-4, -4, 4, 4).contains(at.toPoint()));
        leave(&smith);
        QVERIFY(!label->isVisible());
    }

    // The SWR row expects its ring at 1.0, worked out from 50 + j0, and not at the 1.05 stored in
    // the sweep. The return loss row expects the stored 14, which is 10 + 4.
    void graphMarks_data() {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("marks");
        QTest::addColumn<double>("ringValue");
        QTest::newRow("SWR: lowest point and both crossings") << 2 << 3 << 1.0;
        QTest::newRow("R+jX: lowest point on the resistance") << 0 << 1 << 50.0;
        QTest::newRow("Return loss") << 4 << 1 << 14.0;
        QTest::newRow("Smith has no graph marks") << 5 << 0 << 0.0;
    }
    void graphMarks() {
        QFETCH(int, parameter);
        QFETCH(int, marks);
        QFETCH(double, ringValue);
        const SweepDataSet data = markedSweep();
        const auto summary = SummariseSwr(SweepReadings(data));
        QVERIFY(summary);
        const std::vector<ChartMark> m = GraphMarks(*summary, data, parameter);
        QCOMPARE(int(m.size()), marks);
        // With no marks the vector is empty, so the test must stop before it looks at m[0].
        if (!marks)
            return;
        // The lowest point comes first in the list, and the crossings follow in order of
        // frequency.
        QCOMPARE(m[0].Kind, ChartMarkKind::Resonance);
        QVERIFY(qAbs(m[0].X - 14.15) < 1e-9);
        QCOMPARE(m[0].Y, ringValue);
        QCOMPARE(m[0].Text, QStringLiteral("14.150 MHz  SWR 1.00"));
        if (marks == 3) {
            // 2.4 -> 1.7 crosses 4/7 of the way from 14.05; 1.8 -> 2.6 a quarter from 14.25.
            QCOMPARE(m[1].Kind, ChartMarkKind::BandEdge);
            QVERIFY(qAbs(m[1].X - (14.05 + 0.05 * 4 / 7)) < 1e-9);
            QCOMPARE(m[1].Y, 2.0);
            // From 1.8 to 2.6 is 0.8, and 2.0 is reached after 0.2 of it: a quarter of the 0.05
            // step, or 0.0125 above 14.25.
            QVERIFY(qAbs(m[2].X - 14.2625) < 1e-9);
            // 14.2625 lies halfway between 14.262 and 14.263, so the last digit hangs on how the
            // double is rounded. The text is checked on either side of that digit.
            QVERIFY(m[2].Text.startsWith(QStringLiteral("SWR 2.0 at 14.26")));
            QVERIFY(m[2].Text.endsWith(QStringLiteral(" MHz")));
        }
    }

    // Where X passes through zero: a mark ringed on the zero of X (or of the phase), and one
    // on the real axis of the Smith chart.
    void zeroReactanceMarks_data() {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("axis");
        QTest::addColumn<double>("ringValue");
        QTest::newRow("R+jX: on X") << 0 << 1 << 0.0;
        QTest::newRow("Z & Phase: on the phase") << 1 << 1 << 0.0;
        // A NaN ring value stands for a mark with a line but no ring, since the SWR graph has no
        // curve on which X = 0 could be ringed.
        QTest::newRow("SWR: a line only") << 2 << 0 << qQNaN();
    }
    void zeroReactanceMarks() {
        QFETCH(int, parameter);
        QFETCH(int, axis);
        QFETCH(double, ringValue);
        const SweepDataSet data = markedSweep();
        const std::vector<SwrReading> readings = SweepReadings(data);
        const std::vector<ZeroReactance> zeros = FindZeroReactance(readings);
        // X is -10, 0 and 10 at points 3 to 5. The zero falls exactly on a point shared by two
        // intervals and must still be found once, not once from each side.
        QCOMPARE(zeros.size(), size_t(1));
        const std::vector<ChartMark> m =
            GraphMarks(*SummariseSwr(readings), data, parameter, zeros);
        // The zero of X comes second, straight after the lowest point, and so ahead of the band
        // edges on the SWR graph.
        QCOMPARE(m[1].Kind, ChartMarkKind::Resonance);
        QCOMPARE(m[1].X, 14.15);
        QCOMPARE(m[1].Axis, axis);
        // NaN is not equal to itself, so whether both are NaN is compared first and the values
        // only when there is a number.
        QCOMPARE(std::isnan(m[1].Y), std::isnan(ringValue));
        if (!std::isnan(ringValue))
            QCOMPARE(m[1].Y, ringValue);
        // At the lowest SWR itself: one label says both, so none covers the other.
        QCOMPARE(m[0].Text, QStringLiteral("14.150 MHz  SWR 1.00  \u00b7  X = 0, R 50.0 \u03a9"));
        // The second mark stays in the list and loses only its text, which the first mark's label
        // has taken over.
        QVERIFY(m[1].Text.isEmpty());

        const std::vector<ChartMark> smith = SmithMarks(*SummariseSwr(readings), data, zeros);
        QCOMPARE(smith.size(), size_t(2));
        // Smith marks are placed by impedance divided by 50 ohms, so 50 + j0 lies at (1, 0), the
        // centre of the chart.
        QCOMPARE(smith[1].X, 1.0);
        QCOMPARE(smith[1].Y, 0.0);
        QCOMPARE(smith[0].Text, QStringLiteral("14.150 MHz  SWR 1.00  \u00b7  X = 0"));

        // Far from it, a resonance has a label of its own.
        const std::vector<ZeroReactance> far = {{14.32, 61.25}};
        const std::vector<ChartMark> apart =
            GraphMarks(*SummariseSwr(readings), data, parameter, far);
        QCOMPARE(apart[0].Text, QStringLiteral("14.150 MHz  SWR 1.00"));
        QCOMPARE(apart[1].Text, QStringLiteral("X = 0 at 14.320 MHz, R 61.3 \u03a9"));
    }

    void sweepEndingBelowTwoMarksNoCrossingThere() {
        SweepDataSet data = markedSweep();
        // After 1.8 at 14.25 MHz the SWR now runs 1.9, 1.95, so no step passes 2.0 on the upper
        // side. The end of the sweep must not be taken for a band edge.
        data.SwrValues[7] = 1.9; // still below 2.0 at the last point
        data.SwrValues[8] = 1.95;
        const auto summary = SummariseSwr(SweepReadings(data));
        const std::vector<ChartMark> m = GraphMarks(*summary, data, 2);
        QCOMPARE(m.size(), size_t(2)); // the lowest point and the lower crossing only
        QVERIFY(m[1].X < 14.15);
    }

    void marksAreDrawnAndExported() {
        const SweepDataSet data = markedSweep();
        GraphWidget graph;
        graph.resize(640, 420);
        ConfigureGraph(graph, data, 2, false, false);
        const QImage before = rendered(&graph);
        graph.setChartMarks(GraphMarks(*SummariseSwr(SweepReadings(data)), data, 2));
        const QImage after = rendered(&graph);
        const QColor green = MarkColor(ChartMarkKind::Resonance);
        const QColor orange = MarkColor(ChartMarkKind::BandEdge);
        // Neither mark colour may occur on the bare graph; otherwise the counts after setting the
        // marks would prove nothing.
        QCOMPARE(pixelsLike(before, green, 30), 0);
        QVERIFY(pixelsLike(after, green, 30) > 100);
        QCOMPARE(pixelsLike(before, orange, 30), 0);
        QVERIFY(pixelsLike(after, orange, 30) > 100);
        // The ring sits on the lowest point.
        const QPointF lowest = *graph.pointPosition(0, 3);
        // Looks 6 pixels to the right of the point, for the line of the ring and not its middle.
        // The test on the colour is loose because smoothed edges blend it with what lies behind.
        QVERIFY(pixelNear(after, lowest + QPointF(6, 0), [&](QColor c) {
            return qAbs(c.green() - green.green()) < 40 && c.red() < 80 && c.blue() < 80;
        }));

        SmithChartWidget smith;
        smith.resize(500, 500);
        ConfigureSmithChart(smith, data);
        // Unlike on the graph, the bare chart is not required to be free of this colour, so the
        // marks are judged by the pixels they add.
        const int plain = pixelsLike(rendered(&smith), green, 20);
        smith.setChartMarks(SmithMarks(*SummariseSwr(SweepReadings(data)), data));
        QVERIFY(pixelsLike(rendered(&smith), green, 20) > plain + 50);
        QCOMPARE(smith.properties().Marks[0].X, 1.0); // 50 + j0 at 14.15 MHz
    }

    void referenceOnTheGraph() {
        const SweepDataSet data = measuredSweep();
        GraphWidget graph;
        graph.resize(640, 420);
        ConfigureGraph(graph, data, 0, false, false);
        // Brings the axis up to date before its maximum is read, so that the comparison below
        // starts from the sweep's own scale.
        graph.syncChart();
        const double top = graph.yAxis(0)->max();
        // A reference with four times the resistance: the axis must make room for it.
        graph.setReferenceTraces(GraphReferenceTraces(referenceOf(data, 4), 0, OverlayColor(0)));
        graph.syncChart();
        // R at the last point is 70 ohms, so the scale has to reach at least 280.
        QVERIFY(graph.yAxis(0)->max() >= 4 * data.Resistance[8]);
        QVERIFY(graph.yAxis(0)->max() > top);
        QStringList legend;
        for (QLegendMarker *marker : graph.chart()->legend()->markers())
            if (marker->isVisible() && marker->series()->isVisible()) // not shown: ask the series
                legend << marker->label();
        // One entry for the saved sweep: its X is the lighter trace of the same colour.
        QCOMPARE(legend, (QStringList{"Resistance", "Reactance", "before.s1p"}));
        // The live curves' smoothed edges have such pixels too, so count what the traces add.
        const QImage image = rendered(&graph);
        // Clearing the traces gives a picture of the same graph without them, to compare against;
        // they are set again after the loop for the next step.
        graph.setReferenceTraces({});
        const QImage plain = rendered(&graph);
        // R in the overlay's colour, X in its lighter form.
        for (const QColor &pale : {OverlayColor(0), OverlaySecondSeriesColor(OverlayColor(0))})
            QVERIFY(pixelsLike(image, pale, 12) > pixelsLike(plain, pale, 12) + 100);
        graph.setReferenceTraces(GraphReferenceTraces(referenceOf(data, 4), 0, OverlayColor(0)));

        // A one-series parameter has one reference; cleared, none remains in the legend.
        ConfigureGraph(graph, data, 2, false, false);
        graph.setReferenceTraces(GraphReferenceTraces(referenceOf(data, 1), 2, OverlayColor(0)));
        graph.syncChart();
        // The R+jX step left two traces, one for R and one for X. A count of one shows that new
        // traces replace the old and are not added to them.
        QCOMPARE(graph.properties().References.size(), size_t(1));
        QCOMPARE(graph.properties().References[0].Label, QStringLiteral("before.s1p"));
        graph.setReferenceTraces({});
        graph.syncChart();
        for (QLegendMarker *marker : graph.chart()->legend()->markers())
            QVERIFY(!marker->series()->isVisible() || !marker->label().startsWith("before"));
    }

    // Batch draws its picture at once, from a graph never shown: no turn of the event loop
    // lays the legend out in between. The reference's entry is in it all the same.
    void referenceLegendInAPictureMadeAtOnce_data() {
        QTest::addColumn<int>("parameter");
        QTest::newRow("R+jX") << 0;
        QTest::newRow("SWR") << 2;
        QTest::newRow("Smith") << 5;
    }
    void referenceLegendInAPictureMadeAtOnce() {
        QFETCH(int, parameter);
        const SweepDataSet data = measuredSweep();
        const ReferenceSweep reference = referenceOf(data, 1.5);
        QImage image;
        QRect legend;
        if (parameter == 5) {
            SmithChartWidget smith;
            smith.resize(540, 445);
            ConfigureSmithChart(smith, data);
            smith.setReferenceTraces(SmithReferenceTraces(reference, OverlayColor(0)));
            image = rendered(&smith);
            // The legend's place is read after the rendering, since it is the drawing that has to
            // lay it out here; the same goes for the graph below.
            legend = smith.currentLayout().legendRect.toRect();
        } else {
            GraphWidget graph;
            graph.resize(540, 445);
            ConfigureGraph(graph, data, parameter, false, false);
            graph.setReferenceTraces(GraphReferenceTraces(reference, parameter, OverlayColor(0)));
            image = rendered(&graph);
            legend = graph.chart()->legend()->geometry().toRect();
        }
        const QColor pale = OverlayColor(0);
        QVERIFY(pixelsLike(image, pale, 12, legend) > 5);
    }

    void referenceValuesByParameter_data() {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("series");
        QTest::addColumn<double>("value");
        QTest::newRow("R") << 0 << 0 << 3.0;
        QTest::newRow("X") << 0 << 1 << 4.0;
        QTest::newRow("|Z|") << 1 << 0 << 1.0;
        QTest::newRow("phase") << 1 << 1 << 2.0;
        QTest::newRow("SWR") << 2 << 0 << 5.0;
        QTest::newRow("rho") << 3 << 0 << 6.0;
        QTest::newRow("return loss") << 4 << 0 << 7.0;
        QTest::newRow("power") << 6 << 0 << 8.0;
    }
    void referenceValuesByParameter() {
        QFETCH(int, parameter);
        QFETCH(int, series);
        QFETCH(double, value);
        // After the frequency the fields hold 1 to 8, all different, so a row that reads the wrong
        // field gets a wrong number.
        const ReferencePoint p{14.1, 1, 2, 3, 4, 5, 6, 7, 8};
        QCOMPARE(ReferenceValue(p, parameter, series), value);
        // A series the parameter does not have, and the Smith chart, which has no graph values,
        // both give NaN and not a number that could be plotted.
        QVERIFY(std::isnan(ReferenceValue(p, 2, 1)));
        QVERIFY(std::isnan(ReferenceValue(p, 5, 0)));
    }

    void touchstoneHasNoPowerTrace() {
        ReferenceSweep reference = referenceOf(measuredSweep(), 1); // power NaN
        // A trace whose values are all NaN is left out altogether, so it leaves no empty entry in
        // the legend; return loss from the same sweep still gives its one trace.
        QVERIFY(GraphReferenceTraces(reference, 6, OverlayColor(0)).empty());
        QCOMPARE(GraphReferenceTraces(reference, 4, OverlayColor(0)).size(), size_t(1));
    }

    void referenceOnTheSmithChart() {
        const SweepDataSet data = measuredSweep();
        SmithChartWidget smith;
        smith.resize(500, 500);
        ConfigureSmithChart(smith, data);
        const QColor pale = OverlayColor(0);
        const QImage plain = rendered(&smith);
        smith.setReferenceTraces(SmithReferenceTraces(referenceOf(data, 2), OverlayColor(0)));
        const QImage image = rendered(&smith);
        QVERIFY(pixelsLike(image, pale, 10) > pixelsLike(plain, pale, 10) + 100);
        // Its sample line is in the legend below the chart, beside the sweep's.
        const QRect legend =
            LayoutSmithChart(smith.size(), smith.properties(), {}).legendRect.toRect();
        QVERIFY(pixelsLike(image, pale, 10, legend) > pixelsLike(plain, pale, 10, legend) + 10);
        // Its points are the file's impedances on the 50-ohm chart.
        const ReferenceTrace &trace = smith.properties().References[0];
        QCOMPARE(trace.Label, QStringLiteral("before.s1p"));
        // The first trace point is element 1 of the data, 35 - j30. Doubled and divided by 50 it
        // gives 1.4 and -1.2.
        QVERIFY(qAbs(trace.Points[0].x() - 2 * data.Resistance[1] / 50) < 1e-9);
        QVERIFY(qAbs(trace.Points[0].y() - 2 * data.Reactance[1] / 50) < 1e-9);
    }

    // Overlays come in colours of their own: apart from one another, from the series and the
    // marks, and dark enough to see on the white chart.
    void overlayColoursStandApart() {
        const QList<QColor> taken{GraphSeriesColor(0), GraphSeriesColor(1), SmithSweepColor(),
                                  MarkColor(ChartMarkKind::Resonance),
                                  MarkColor(ChartMarkKind::BandEdge)};
        // Two colours are apart when at least one channel differs by 40 or more; small differences
        // in all three do not add up.
        auto apart = [](QColor a, QColor b) {
            return std::max({qAbs(a.red() - b.red()), qAbs(a.green() - b.green()),
                             qAbs(a.blue() - b.blue())}) >= 40;
        };
        for (int n = 0; n < 8; ++n) {
            const QColor c = OverlayColor(n);
            // The three channels must average below 230 of 255, which keeps near-white colours
            // out.
            QVERIFY2(c.red() + c.green() + c.blue() < 3 * 230, qPrintable(c.name()));
            for (const QColor &other : taken)
                QVERIFY2(apart(c, other), qPrintable(c.name() + " " + other.name()));
            // Compares with the earlier overlays only, so each pair is checked once.
            for (int m = 0; m < n; ++m)
                QVERIFY2(apart(c, OverlayColor(m)), qPrintable(QString::number(n)));
            QVERIFY(apart(c, OverlaySecondSeriesColor(c)));
        }
        QCOMPARE(OverlayColor(8), OverlayColor(0)); // more sweeps than colours: they come round
    }

    // Three overlays on both charts, each in its own colour and named in the legend; the SWR
    // scale makes room for the one that reaches highest.
    void layersOnBothCharts_data() {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<QStringList>("legend");
        QTest::newRow("SWR") << 2 << QStringList{"a.csv", "b.s1p", "c.csv"};
        QTest::newRow("R+jX") << 0 << QStringList{"a.csv R", "a.csv X", "b.s1p R",
                                                  "b.s1p X", "c.csv R", "c.csv X"};
        QTest::newRow("Smith") << 5 << QStringList{"a.csv", "b.s1p", "c.csv"};
    }
    void layersOnBothCharts() {
        QFETCH(int, parameter);
        QFETCH(QStringList, legend);
        const SweepDataSet data = measuredSweep(); // SWR up to 3.5: a scale to 5
        ChartLayers layers;
        const QStringList names{"a.csv", "b.s1p", "c.csv"};
        // At 14.15 MHz the sixfold overlay is 300 + j0, an SWR of 6 on 50 ohms, so a scale to 5
        // cannot hold it. The other two stay below 5 over the whole sweep.
        const double scales[] = {0.6, 1.3, 6.0}; // the last far above SWR 5
        for (int n = 0; n < 3; ++n) {
            ReferenceSweep sweep = referenceOf(data, scales[n]);
            sweep.name = names[n];
            layers.overlays.push_back({sweep, OverlayColor(n)});
        }
        GraphWidget graph;
        graph.resize(640, 420);
        SmithChartWidget smith;
        smith.resize(500, 500);
        const bool onSmith = parameter == SmithParameterIndex;
        if (onSmith)
            ConfigureSmithChart(smith, data);
        else
            ConfigureGraph(graph, data, parameter, false, false);
        // The cast gives both branches of the conditional a common type, as pointers to two
        // unrelated widget classes have none.
        QWidget *chart = onSmith ? static_cast<QWidget *>(&smith) : &graph;
        // The picture to compare against goes through the same call with no overlays, so the
        // difference in pixels comes from the overlays alone.
        ApplyChartOverlays(graph, smith, data, ChartLayers{}, parameter, true);
        const QImage plain = rendered(chart);
        ApplyChartOverlays(graph, smith, data, layers, parameter, true);
        const QImage image = rendered(chart);

        const std::vector<ReferenceTrace> &traces =
            onSmith ? smith.properties().References : graph.properties().References;
        QStringList labels;
        for (const ReferenceTrace &trace : traces)
            labels << trace.Label;
        QCOMPARE(labels, legend);
        for (int n = 0; n < 3; ++n) {
            const QColor colour = OverlayColor(n);
            QVERIFY2(pixelsLike(image, colour, 12) > pixelsLike(plain, colour, 12) + 40,
                     qPrintable(colour.name()));
        }
        // The checks that follow read the graph's legend and axes, which were not configured in
        // the Smith row.
        if (onSmith)
            return;
        // On R+jX the traces come in pairs, so overlay n has its R at 2n and its X at 2n + 1, the
        // latter in the lighter colour.
        if (parameter == 0)
            for (int n = 0; n < 3; ++n)
                QCOMPARE(traces[size_t(2 * n + 1)].Color,
                         OverlaySecondSeriesColor(OverlayColor(n)));
        // The legend shows the bare file name, without the R or X that the trace labels carry, so
        // the exact name must occur once for each sweep.
        QStringList shown;
        for (QLegendMarker *marker : graph.chart()->legend()->markers())
            if (marker->isVisible() && marker->series()->isVisible())
                shown << marker->label();
        // Each sweep once: a parameter's second trace goes with its first.
        for (const QString &name : names)
            QCOMPARE(shown.count(name), 1);
        if (parameter == SwrParameterIndex) {
            QCOMPARE(graph.properties().Axes[0].ManualMaxY, 10.0);
            // Takes away the sixfold overlay, the last one added. Applying the rest must bring the
            // scale back down from 10, not keep the highest it has reached.
            layers.overlays.pop_back(); // without it the sweep's own 3.5 sets the scale again
            ApplyChartOverlays(graph, smith, data, layers, parameter, true);
            QCOMPARE(graph.properties().Axes[0].ManualMaxY, 5.0);
        }
    }
};

// Makes the main function with a QApplication, which the widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestChartOverlays)
#include "test_chart_overlays.moc"
