// The user's markers on both chart controls: what the mouse and keys ask for, and where the
// markers are drawn, on screen and on a page.
#include "chart_pixels.h"
#include "platform/charts/graph_widget.h"
#include "platform/charts/series_style.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/charts/smith_geometry.h"
#include "platform/charts/smith_overlay_painter.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QValueAxis>
#include <QtTest>
#include <cmath>
#include <map>
#include <memory>

using namespace tarvo;

namespace {

// Stands for a reading that does not exist. It is unequal even to itself, so it can only be
// detected with a NaN test.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// None of the three resembles the traces, dark blue on the graph and red on the Smith chart. Olive
// passes neither colour test below, so it never counts as magenta or teal.
const QColor Magenta(200, 0, 200);
const QColor Teal(0, 140, 150);
const QColor Olive(120, 120, 0);

// Pixels blended with the white background count only when mostly covered: at half cover Magenta
// becomes about (228, 128, 228), and the green of 128 fails.
bool isMagenta(QColor c) {
    return c.red() > 150 && c.blue() > 150 && c.green() < 80;
}

// Here red is what rises with blending: at half cover Teal has a red of about 128, well over the
// limit of 60.
bool isTeal(QColor c) {
    return c.red() < 60 && c.green() > 100 && c.blue() > 110;
}

// Left out, r and x are NaN: the marker has a frequency but no impedance. That is enough for the
// graph, which places markers by frequency alone.
UserMarker marker(int id, double mhz, QColor color, double r = NaN, double x = NaN,
                  bool selected = false) {
    UserMarker m;
    m.Id = id;
    m.Mhz = mhz;
    m.SmithR = r;
    m.SmithX = x;
    m.Color = color;
    m.Selected = selected;
    return m;
}

// Places on a chart the gestures start and end at.
enum Spot { None, Empty, DataPoint, MarkerGrab, DragTarget, Outside, FarFromPath, ZoomEnd };
// Spots and actions travel through the test table as int and are cast back in mouseAndKeys.
enum Action { Click, ShiftClick, Drag, DeleteKey, BackspaceKey };

// A chart under test: its surface for the mouse, the pixels of each spot and the frequency a
// marker placed or dragged there should get.
struct Fixture {
    // Owns the chart. The surface pointer and the zoomed function both refer to it and are valid
    // only while the fixture lives.
    std::unique_ptr<QWidget> widget;
    QWidget *surface = nullptr;
    // In the surface's own pixels, as the simulated mouse needs them. Looking up a spot that was
    // not filled in yields (0, 0), so a row may use only spots its chart has.
    std::map<Spot, QPoint> at;
    std::map<Spot, double> mhz;
    // The default suits the Smith chart, where a marker takes the exact frequency of a measured
    // point. The graph reads a frequency from a pixel and sets a wider tolerance.
    double tolerance = 1e-9; // MHz
    std::function<bool()> zoomed;
};

const QList<double> GraphY = {1, 9, 5, 2, 7};

void loadGraph(GraphWidget &g) {
    g.setSubsets(1);
    g.setPoints(int(GraphY.size()));
    for (int k = 0; k < GraphY.size(); ++k) {
        // Floats near 14 are about 0.000001 apart, far less than a pixel's worth of frequency.
        g.setXData(0, k, float(14.0 + 0.1 * k));
        g.setYData(0, k, float(GraphY[k]));
    }
    g.setAllowDataHotSpots(true);
    g.setAxisSubsetCount(0, 1);
    g.setSubsetColors(0, QColor(0, 0, 192));
    g.setWorkingAxis(0);
    // Holds the Y axis at 0 to 10, so every value in GraphY and the spots at 0.5 and 8 lie inside
    // the plot.
    g.setManualScaleControlY(PEMSC_MINMAX);
    g.setManualMinY(0);
    g.setManualMaxY(10);
}

// Where a frequency and value are drawn, from the plot area and the axes alone.
QPointF graphPixel(GraphWidget &g, double mhz, double value) {
    // Reads the plot area and axes as they are now, so results from before a zoom or a new layout
    // are out of date. With an axis of 14.0 to 14.4 MHz, 14.25 falls at 0.625 of the width. Y is
    // measured up from the bottom because pixel rows count downwards.
    const QRectF area = g.plotAreaRect();
    QValueAxis *xa = g.xAxis();
    QValueAxis *ya = g.yAxis(0);
    return {area.left() + (mhz - xa->min()) / (xa->max() - xa->min()) * area.width(),
            area.bottom() - (value - ya->min()) / (ya->max() - ya->min()) * area.height()};
}

std::unique_ptr<Fixture> graphFixture() {
    auto f = std::make_unique<Fixture>();
    auto *g = new GraphWidget;
    f->widget.reset(g);
    // Mouse events for a scrolling view arrive at its viewport, not at the view itself.
    f->surface = g->viewport();
    g->resize(600, 460);
    loadGraph(*g);
    g->setUserMarkers({marker(1, 14.05, Teal), marker(2, 14.25, Magenta),
                       marker(3, 14.35, Olive, NaN, NaN, true)});
    g->show();
    // The spots below come from the plot area and axes, so the chart is brought up to date before
    // they are read.
    g->syncChart();
    const QRectF area = g->plotAreaRect();
    // One and a half pixels in MHz, as rounding to whole pixels shifts a spot by up to half of
    // one. For 0.4 MHz over 500 pixels this is 0.0012 MHz.
    f->tolerance = 1.5 * (g->xAxis()->max() - g->xAxis()->min()) / area.width();
    // The trace passes 14.15 MHz at about 7, between the points at 9 and 5, so a click at 0.5 is
    // far from it and from the markers at 14.05 and 14.25.
    f->at[Empty] = graphPixel(*g, 14.15, 0.5).toPoint();
    f->mhz[Empty] = 14.15;
    f->at[DataPoint] = graphPixel(*g, 14.1, 9).toPoint();
    f->mhz[DataPoint] = 14.1;
    // Three pixels beside the line, so the grab need not be exact. The expected end is the
    // pointer's own frequency: keeping this offset during the drag would miss it by more than the
    // tolerance.
    f->at[MarkerGrab] = (graphPixel(*g, 14.25, 8) + QPointF(3, 0)).toPoint();
    f->at[DragTarget] = graphPixel(*g, 14.32, 8).toPoint();
    f->mhz[DragTarget] = 14.32;
    f->at[Outside] = QPointF(area.left() - 20, area.center().y()).toPoint();
    f->at[ZoomEnd] = f->at[Empty] + QPoint(80, -80);
    f->zoomed = [g] { return g->isZoomed(); };
    return f;
}

// Relative to the reference impedance, so 1 + 0j is the centre of the chart. For 0.5 + 0.5j, (z -
// 1) / (z + 1) gives (-0.2, 0.4), the second value listed below.
struct Impedance {
    double r, x;
};
// Γ: (0, 0), (-0.2, 0.4), (0.4, -0.2), (0.02, 0.82), (0.6, 0.2).
const QList<Impedance> SmithPath = {{1.0, 0.0}, {0.5, 0.5}, {2.0, -1.0}, {0.2, 1.0}, {3.0, 2.0}};

void loadSmith(SmithChartWidget &chart) {
    chart.setSubsets(1);
    chart.setPoints(int(SmithPath.size()));
    for (int k = 0; k < SmithPath.size(); ++k) {
        chart.setXData(0, k, float(SmithPath[k].r));
        chart.setYData(0, k, float(SmithPath[k].x));
    }
    chart.setSubsetColors(0, QColor(255, 0, 0));
    chart.setAllowDataHotSpots(true);
    // The trace holds resistance and reactance but no frequency, so the chart asks this function
    // for it: point 3 is at 14.3 MHz.
    chart.setPointFrequencySource([](int, int point) { return 14.0 + 0.1 * point; });
}

// Needs an impedance that has a reflection coefficient, as the optional is dereferenced unchecked;
// do not pass the NaN of a marker without a reading. The result depends on the widget's size, so
// resize first.
QPointF smithPixel(const SmithChartWidget &chart, double r, double x) {
    return chart.currentLayout().map(*ReflectionCoefficient(r, x));
}

std::unique_ptr<Fixture> smithFixture() {
    auto f = std::make_unique<Fixture>();
    auto *s = new SmithChartWidget;
    f->widget.reset(s);
    f->surface = s;
    s->resize(500, 500);
    loadSmith(*s);
    // Marker 2 at Γ (0.2, 0.4), well away from every point; marker 3 has no reading.
    s->setUserMarkers({marker(1, 14.0, Teal, 1.0, 0.0), marker(2, 14.15, Magenta, 1.0, 1.0),
                       marker(3, 14.9, Olive, NaN, NaN, true)});
    s->show();
    // Fifteen pixels below point 2: too far for its hot spot, yet near enough to the path for a
    // marker, which then gets that point's 14.2 MHz.
    f->at[Empty] = (smithPixel(*s, 2.0, -1.0) + QPointF(0, 15)).toPoint();
    f->mhz[Empty] = 14.2;
    f->at[DataPoint] = smithPixel(*s, 0.2, 1.0).toPoint();
    f->mhz[DataPoint] = 14.3;
    // On the ring itself, since that is the part of the marker the user sees, and not at its
    // centre.
    f->at[MarkerGrab] = (smithPixel(*s, 1.0, 1.0) + QPointF(SmithMarkRingRadius, 0)).toPoint();
    // Six pixels off point 4 in both directions. The marker is still expected at exactly 14.4 MHz,
    // the point's frequency.
    f->at[DragTarget] = (smithPixel(*s, 3.0, 2.0) + QPointF(6, 6)).toPoint();
    f->mhz[DragTarget] = 14.4;
    f->at[Outside] = QPoint(2, 250);
    // Inside the chart circle, but 0.85 of its radius from the closest part of the path, the
    // centre. A click here has no frequency to offer, and a drag from here zooms.
    f->at[FarFromPath] = s->currentLayout().map(QPointF(-0.6, -0.6)).toPoint();
    f->at[ZoomEnd] = f->at[FarFromPath] + QPoint(60, 60);
    f->zoomed = [s] { return s->isZoomed(); };
    return f;
}

// Pixels like `wanted` in a column band around x, over the plot's height.
int pixelsInColumn(const QImage &image, double x, const QRectF &area,
                   const std::function<bool(QColor)> &wanted) {
    // Five columns absorb the rounding of x and the line's width. A line one pixel wide already
    // gives about one hit per row, so callers compare the count with 0.8 of the plot's height. Two
    // rows at the top and bottom are skipped to keep clear of the frame.
    int count = 0;
    for (int y = int(area.top()) + 2; y < int(area.bottom()) - 2; ++y)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p(int(std::lround(x)) + dx, y);
            if (image.rect().contains(p) && wanted(image.pixelColor(p)))
                ++count;
        }
    return count;
}

int pixelsLike(const QImage &image, const std::function<bool(QColor)> &wanted, QRect area = {}) {
    if (area.isNull())
        area = image.rect();
    // Keeps pixelColor within the image. An area wholly outside becomes empty and counts zero.
    area = area.intersected(image.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (wanted(image.pixelColor(x, y)))
                ++count;
    return count;
}

// The image is filled first because a new QImage holds undefined pixels, and the colour tests
// assume a white ground.
QImage rendered(QWidget *widget) {
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    widget->render(&image);
    return image;
}

// The chart drawn as it goes onto a page: through paintOnPage, at twice its size.
QImage onPage(PagePainting &chart, QSize size) {
    QImage page(size * 2, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    chart.paintOnPage(painter, QRectF(QPointF(0, 0), QSizeF(size * 2)));
    // The painter has to let go of the image before it is returned.
    painter.end();
    return page;
}

ReferenceTrace smithTrace(const QString &label, QColor color, double scale) {
    ReferenceTrace t;
    t.Label = label;
    t.Color = color;
    for (const Impedance &z : SmithPath)
        t.Points << QPointF(z.r * scale, z.x * scale);
    return t;
}

} // namespace

// Every test builds its own charts and shares nothing with the others but the constants and
// helpers above.
class TestChartMarkers : public QObject {
    Q_OBJECT
private slots:
    void mouseAndKeys_data();
    void mouseAndKeys();
    void graphDrawsMarkersInTheirColours();
    void smithDrawsMarkersInTheirColours();
    void markersOnAPage();
    void settingMarkersKeepsTheZoom();
    void smithLegendOfReferences_data();
    void smithLegendOfReferences();
    void smithLegendTellsNamesApart();
    void graphLegendOfSeveralReferences();
};

// The columns from, to, placedAt and movedTo hold a Spot, with None for nothing expected. The
// columns selected and deleted hold a marker's id, with 0 for none, which works because the
// fixtures number their markers from 1.
void TestChartMarkers::mouseAndKeys_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("placedAt");
    QTest::addColumn<bool>("hotSpot");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("movedTo");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<bool>("zoomed");
    for (const QString chart : {"graph", "smith"}) {
        // Starts a row named after the chart and fills its first column, so each use below begins
        // with the action.
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(chart + ": " + name)) << chart;
        };
        row("a click away from points places a marker")
            << int(Click) << int(Empty) << int(None) << int(Empty) << false << 0 << int(None) << 0
            << false;
        row("a click on a data point is its hot spot")
            << int(Click) << int(DataPoint) << int(None) << int(None) << true << 0 << int(None) << 0
            << false;
        row("Shift and a click on a data point places a marker")
            << int(ShiftClick) << int(DataPoint) << int(None) << int(DataPoint) << false << 0
            << int(None) << 0 << false;
        row("a click on a marker selects it") << int(Click) << int(MarkerGrab) << int(None)
                                              << int(None) << false << 2 << int(None) << 0 << false;
        // A drag also selects the marker it moves, so both are expected, and neither a new marker
        // nor a zoom.
        row("a drag from a marker moves that marker")
            << int(Drag) << int(MarkerGrab) << int(DragTarget) << int(None) << false << 2
            << int(DragTarget) << 0 << false;
        // On the graph a drag may start anywhere off a marker; on the Smith chart this one starts
        // well away from the path.
        row("a drag from elsewhere zooms")
            << int(Drag) << int(chart == "graph" ? Empty : FarFromPath) << int(ZoomEnd) << int(None)
            << false << 0 << int(None) << 0 << true;
        // Marker 3 is the one both fixtures mark as selected. On the Smith chart it has no
        // impedance, and it must still be removable.
        row("Delete asks to remove the selected marker")
            << int(DeleteKey) << int(None) << int(None) << int(None) << false << 0 << int(None) << 3
            << false;
        row("Backspace does as Delete") << int(BackspaceKey) << int(None) << int(None) << int(None)
                                        << false << 0 << int(None) << 3 << false;
        row("a click outside the plot does nothing")
            << int(Click) << int(Outside) << int(None) << int(None) << false << 0 << int(None) << 0
            << false;
    }
    // The graph has no such row because there any place in the plot has a frequency.
    QTest::newRow("smith: a click far from the path places nothing")
        << "smith" << int(Click) << int(FarFromPath) << int(None) << int(None) << false << 0
        << int(None) << 0 << false;
}

void TestChartMarkers::mouseAndKeys() {
    QFETCH(QString, chart);
    QFETCH(int, action);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, placedAt);
    QFETCH(bool, hotSpot);
    QFETCH(int, selected);
    QFETCH(int, movedTo);
    QFETCH(int, deleted);
    QFETCH(bool, zoomed);

    const std::unique_ptr<Fixture> f = chart == "graph" ? graphFixture() : smithFixture();
    QWidget *w = f->widget.get();
    // The simulated input needs a window that is really on screen; the fixtures have already
    // called show().
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The signals are named as text because w is a plain QWidget pointer. They are looked up at
    // run time, so both charts must declare them with exactly these parameter types.
    const char *place = SIGNAL(markerPlaceRequested(double));
    QSignalSpy places(w, place);
    QSignalSpy moves(w, SIGNAL(markerMoveRequested(int, double)));
    QSignalSpy selections(w, SIGNAL(markerSelected(int)));
    QSignalSpy deletions(w, SIGNAL(markerDeleteRequested(int)));
    QSignalSpy hotSpots(w, SIGNAL(dataHotSpot(int, int)));

    // For the key rows this is the unset spot None, and the point goes unused.
    const QPoint start = f->at[Spot(from)];
    switch (Action(action)) {
    case Click:
        QTest::mouseClick(f->surface, Qt::LeftButton, {}, start);
        break;
    case ShiftClick:
        QTest::mouseClick(f->surface, Qt::LeftButton, Qt::ShiftModifier, start);
        break;
    case Drag: {
        const QPoint end = f->at[Spot(to)];
        QTest::mousePress(f->surface, Qt::LeftButton, {}, start);
        // A stop halfway gives the chart real movement between press and release, so it sees a
        // drag and not a click.
        QTest::mouseMove(f->surface, (start + end) / 2);
        QTest::mouseMove(f->surface, end);
        QTest::mouseRelease(f->surface, Qt::LeftButton, {}, end);
        break;
    }
    case DeleteKey:
        // Keys go to the chart itself, not to the surface that gets the mouse.
        QTest::keyClick(w, Qt::Key_Delete);
        break;
    case BackspaceKey:
        QTest::keyClick(w, Qt::Key_Backspace);
        break;
    }

    if (placedAt == None) {
        QCOMPARE(places.count(), 0);
    } else {
        // The count comes first because the next line reads the first entry. Exactly one request
        // is allowed per click.
        QCOMPARE(places.count(), 1);
        const double mhz = places[0][0].toDouble();
        QVERIFY2(std::fabs(mhz - f->mhz[Spot(placedAt)]) <= f->tolerance,
                 qPrintable(QString::number(mhz, 'f', 5)));
    }
    // Checked in every row, so a click that places or selects a marker must not fire a hot spot as
    // well.
    QCOMPARE(hotSpots.count(), hotSpot ? 1 : 0);
    QCOMPARE(selections.count(), selected ? 1 : 0);
    if (selected)
        QCOMPARE(selections[0][0].toInt(), selected);
    if (movedTo == None) {
        QCOMPARE(moves.count(), 0);
    } else {
        // How many moves are asked for depends on the mouse events delivered, so only a minimum is
        // set. Each must name the grabbed marker, but only the last has to match the place of
        // release.
        QVERIFY(moves.count() >= 1);
        for (const QList<QVariant> &move : moves)
            QCOMPARE(move[0].toInt(), selected);
        const double mhz = moves.last()[1].toDouble();
        QVERIFY2(std::fabs(mhz - f->mhz[Spot(movedTo)]) <= f->tolerance,
                 qPrintable(QString::number(mhz, 'f', 5)));
    }
    QCOMPARE(deletions.count(), deleted ? 1 : 0);
    if (deleted)
        QCOMPARE(deletions[0][0].toInt(), deleted);
    QCOMPARE(f->zoomed(), zoomed);
}

void TestChartMarkers::graphDrawsMarkersInTheirColours() {
    GraphWidget g;
    g.resize(600, 460);
    loadGraph(g);
    g.setUserMarkers({marker(1, 14.25, Magenta), marker(2, 14.05, Teal)});
    const QImage image = g.grab().toImage();
    // Read after the grab, so that it belongs to the layout just drawn.
    const QRectF area = g.plotAreaRect();
    const double x1 = graphPixel(g, 14.25, 0).x(), x2 = graphPixel(g, 14.05, 0).x();
    // A line over the plot's whole height, each in its own colour and nowhere else.
    QVERIFY(pixelsInColumn(image, x1, area, isMagenta) > 0.8 * area.height());
    QVERIFY(pixelsInColumn(image, x2, area, isTeal) > 0.8 * area.height());
    QCOMPARE(pixelsInColumn(image, x1, area, isTeal), 0);
    // The numbered tag at the top of the plot, filled in the marker's colour.
    QVERIFY(pixelsLike(image, isMagenta, QRectF(x1 - 8, area.top(), 16, 12).toAlignedRect()) > 60);

    // Zoomed to 14.1 .. 14.2 MHz, neither marker is in view: nothing of them is drawn.
    g.zoomToRect(QRectF(QPointF(graphPixel(g, 14.1, 10).x(), area.top()),
                        QPointF(graphPixel(g, 14.2, 0).x(), area.bottom()))
                     .toRect());
    // The markers at 14.05 and 14.25 MHz are each 0.05 outside the zoomed view. The whole image is
    // searched next, so a marker pushed to the plot's edge or into the margin would be found.
    QVERIFY(g.isZoomed());
    const QImage zoomed = g.grab().toImage();
    QCOMPARE(pixelsLike(zoomed, isMagenta), 0);
    QCOMPARE(pixelsLike(zoomed, isTeal), 0);
}

void TestChartMarkers::smithDrawsMarkersInTheirColours() {
    SmithChartWidget s;
    s.resize(500, 500);
    loadSmith(s);
    // The second marker has a reactance but no resistance: half a reading must count as none.
    s.setUserMarkers({marker(1, 14.15, Magenta, 1.0, 1.0), marker(2, 14.9, Teal, NaN, 0.5)});
    const QImage image = rendered(&s);
    const QPointF centre = smithPixel(s, 1.0, 1.0);
    // The ring, around the marker's place and not on it.
    for (const QPointF &side : {QPointF(7, 0), QPointF(-7, 0), QPointF(0, 7), QPointF(0, -7)})
        QVERIFY(pixelNear(image, centre + side, isMagenta, 1));
    // The 5 by 5 pixels around the place itself stay free of the marker's colour, so the trace
    // under it remains visible.
    QVERIFY(!pixelNear(image, centre, isMagenta, 2));
    // A marker without an impedance is not drawn at all.
    QCOMPARE(pixelsLike(image, isTeal), 0);
}

void TestChartMarkers::markersOnAPage() {
    GraphWidget g;
    g.resize(600, 460);
    loadGraph(g);
    g.setUserMarkers({marker(1, 14.25, Magenta)});
    QVERIFY(pixelsLike(onPage(g, g.size()), isMagenta) > 300);

    SmithChartWidget s;
    s.resize(500, 500);
    loadSmith(s);
    s.setUserMarkers({marker(1, 14.15, Magenta, 1.0, 1.0)});
    const QImage page = onPage(s, s.size());
    // The page is twice the chart's size, so the place doubles and the ring's radius grows from 7
    // to 14 pixels.
    QVERIFY(pixelNear(page, 2 * smithPixel(s, 1.0, 1.0) + QPointF(14, 0), isMagenta, 2));
}

// A drag asks for a move many times a second; the owner's answer must not undo the zoom.
void TestChartMarkers::settingMarkersKeepsTheZoom() {
    GraphWidget g;
    g.resize(600, 460);
    loadGraph(g);
    g.syncChart();
    const QRectF area = g.plotAreaRect();
    // Cuts a quarter off each side, leaving the middle half of the frequencies in view.
    g.zoomToRect(area.adjusted(area.width() / 4, 0, -area.width() / 4, 0).toRect());
    const double min = g.xAxis()->min(), max = g.xAxis()->max();
    g.setUserMarkers({marker(1, (min + max) / 2, Magenta)});
    // Drawing comes before the checks, so a zoom reset that happens only on redrawing is caught as
    // well.
    const QImage image = g.grab().toImage();
    QVERIFY(g.isZoomed());
    QCOMPARE(g.xAxis()->min(), min);
    QCOMPARE(g.xAxis()->max(), max);
    const QRectF zoomed = g.plotAreaRect(); // the axis labels may have changed its width
    QVERIFY(pixelsInColumn(image, zoomed.center().x(), zoomed, isMagenta) > 0.8 * zoomed.height());
}

void TestChartMarkers::smithLegendOfReferences_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("traces");
    QTest::newRow("one, window size") << QSize(540, 445) << 1;
    QTest::newRow("four with long names") << QSize(540, 445) << 4;
    QTest::newRow("four on a square chart") << QSize(500, 500) << 4;
    QTest::newRow("twelve on a small chart") << QSize(300, 220) << 12;
}

void TestChartMarkers::smithLegendOfReferences() {
    QFETCH(QSize, size);
    QFETCH(int, traces);
    SmithChartWidget s;
    s.resize(size);
    loadSmith(s);
    s.setSubsetLabels(0, "Sweep");
    std::vector<ReferenceTrace> references;
    const QColor colors[] = {QColor(150, 200, 255), QColor(255, 170, 120), QColor(170, 230, 170),
                             QColor(230, 170, 230)};
    // The number replaces both %1, so the labels share a long middle and differ near the start and
    // at the very end. The colours repeat after four traces.
    for (int i = 0; i < traces; ++i)
        references.push_back(
            smithTrace(QString("sweep %1 of the 40 m dipole after the new balun, 14:3%1").arg(i),
                       colors[i % 4], 1.0 + 0.2 * i));
    s.setReferenceTraces(references);

    const SmithLayout layout = s.currentLayout();
    const QFont font = ChartFont(s.properties().MainTitleFont, s.properties().FontSize,
                                 ChartText::Legend, false, layout.textScale);
    // Works out the legend from the widget's own properties, layout and text scale, so its rows
    // can be looked for in the rendered image below.
    const SmithLegendBox legend = PlaceSmithReferenceLegend(s.properties(), layout, font, 40);
    QVERIFY(layout.frame.contains(legend.box));
    // The line that counts the left-out traces takes up a row too. If five of twelve fit, it has
    // to read "+7 more".
    const int rows = int(legend.rows.size()) + (legend.more.isEmpty() ? 0 : 1);
    QVERIFY(rows >= 1);
    if (int(legend.rows.size()) < traces)
        QCOMPARE(legend.more, QString("+%1 more").arg(traces - int(legend.rows.size())));

    const QImage image = rendered(&s);
    for (const SmithLegendRow &row : legend.rows) {
        QVERIFY(legend.box.contains(row.text));
        // Shortened to its room, and still telling the traces apart by their ends.
        QVERIFY(QFontMetricsF(font).horizontalAdvance(row.style.Label) <= row.text.width() + 1);
        // The rows follow the order of the traces, so row 3 must end in 3 even when its label was
        // shortened.
        QVERIFY(row.style.Label.endsWith(QString::number(&row - &legend.rows[0])));
        const QColor c = row.style.Color;
        // The colour may be off by a little, which allows for a sample line blended with its
        // background.
        QVERIFY(pixelNear(image, row.sample.center(), [c](QColor p) {
            return qAbs(p.red() - c.red()) < 12 && qAbs(p.green() - c.green()) < 12 &&
                   qAbs(p.blue() - c.blue()) < 12;
        }));
    }
    // Clear of the chart circle where the chart leaves room for it.
    if (size.height() > 400) {
        const QPointF centre = layout.map(QPointF(0, 0));
        const QRectF b = legend.box;
        // The distance from the circle's centre to the nearest point of the box, one axis at a
        // time. With the centre at 250 and a box from 400 to 520, dx is 150; if the centre lies
        // within the box's span, it is 0.
        const double dx = std::max({b.left() - centre.x(), 0.0, centre.x() - b.right()});
        const double dy = std::max({b.top() - centre.y(), 0.0, centre.y() - b.bottom()});
        QVERIFY(std::hypot(dx, dy) >= layout.outerRadius);
    }
}

void TestChartMarkers::smithLegendTellsNamesApart() {
    // A pane of the Analysis window: the legend is narrow, and these names differ in the middle.
    SmithChartWidget s;
    s.resize(320, 300);
    loadSmith(s);
    // The names share their beginning and their ending, so cutting out the middle of each could
    // leave identical texts.
    const QStringList names{"dipole-before-trim.s1p", "dipole-after-trim.s1p",
                            "dipole-wet-day.s1p"};
    std::vector<ReferenceTrace> references;
    for (int i = 0; i < names.size(); ++i)
        references.push_back(smithTrace(names[i], QColor(150, 200, 255), 1.0 + 0.2 * i));
    s.setReferenceTraces(references);
    const SmithLayout layout = s.currentLayout();
    const QFont font = ChartFont(s.properties().MainTitleFont, s.properties().FontSize,
                                 ChartText::Legend, false, layout.textScale);
    const SmithLegendBox legend = PlaceSmithReferenceLegend(s.properties(), layout, font, 40);
    QSet<QString> shown;
    for (const SmithLegendRow &row : legend.rows)
        shown.insert(row.style.Label);
    // A set drops duplicates, so equal sizes mean that no two rows read the same.
    QCOMPARE(shown.size(), int(legend.rows.size()));
}

void TestChartMarkers::graphLegendOfSeveralReferences() {
    GraphWidget g;
    g.resize(640, 420);
    loadGraph(g);
    g.setSubsetLabels(0, "SWR");
    std::vector<ReferenceTrace> references;
    for (int i = 0; i < 3; ++i) {
        ReferenceTrace t;
        t.Label = QString("sweep %1").arg(i + 1);
        t.Color = QColor(150 + 30 * i, 200, 255 - 40 * i);
        for (int k = 0; k < 5; ++k)
            t.Points << QPointF(14.0 + 0.1 * k, 1 + i + 0.5 * k);
        references.push_back(t);
    }
    g.setReferenceTraces(references);
    // Brings the chart up to date so that the references are in the legend before it is read.
    g.syncChart();
    QStringList legend;
    // Markers of hidden series are passed over, since they are no part of what the user reads. The
    // sweep is expected first, then the references in the order given.
    for (QLegendMarker *m : g.chart()->legend()->markers())
        if (m->series()->isVisible())
            legend << m->label();
    QCOMPARE(legend, (QStringList{"SWR", "sweep 1", "sweep 2", "sweep 3"}));
}

// Creates the application object that widgets cannot exist without.
QTEST_MAIN(TestChartMarkers)
#include "test_chart_markers.moc"
