/*
 * Checks with Qt Test that a sweep's readings reach the two chart widgets as intended. A test
 * builds a SweepDataSet, overwrites the elements it cares about, hands it to ConfigureGraph,
 * LoadGraphData or ConfigureSmithChart, and compares the widget's properties, axes or grabbed
 * image with expected values. The sweep's arrays count from 1 while the charts' points count from
 * 0, so element k + 1 is expected at point k. Axis objects are read after syncChart, and pixel
 * positions after a grab, so that they reflect the settings just made.
 */
#include "chart_pixels.h"
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/charts/smith_geometry.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/charts/smith_chart_view.h"
#include "tarvoplot/charts/smith_model.h"

#include <QCategoryAxis>
#include <QLocale>
#include <QValueAxis>
#include <QtTest>

using namespace tarvo;

namespace {

// SetRange decides the point count: 14.0 to 14.35 in steps of 0.05 gives 8 points, a number that
// many expectations below rely on. The set is returned by value, so a test can overwrite elements
// without affecting another test.
SweepDataSet dataSet(double start, double stop, double step) {
    SweepDataSet data;
    data.SetRange(start, stop, step);
    data.MarkAllMeasured(); // a finished sweep: every point has its reading
    return data;
}

// Distinct values per array and point, so a mixed-up array shows.
void fillDistinct(SweepDataSet &data) {
    // Elements run from 1 to PointCount inclusive, so element 0 is left alone. For i = 3 the eight
    // arrays receive 13, -23, 33, -43, 4.5, 0.03, 63 and 73.
    for (int i = 1; i <= data.PointCount; ++i) {
        data.Resistance[i] = 10 + i;
        data.Reactance[i] = -20 - i;
        data.ZMagnitude[i] = 30 + i;
        data.ZPhase[i] = -40 - i;
        data.SwrValues[i] = 1.5 + i;
        data.RhoValues[i] = 0.01 * i;
        data.ReturnLossValues[i] = 60 + i;
        data.PowerValues[i] = 70 + i;
    }
}

// Expected texts are written with a dot, but the Smith labels use the system's decimal point:
// under a locale with a comma, 14.35 becomes 14,35. The argument is taken by value because replace
// works in place.
QString decimal(QString text) {
    return text.replace('.', QLocale::system().decimalPoint());
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is called first to fill a table,
// and the test of the same name then runs once per row. No state is kept in the class: every test
// creates its own data and widgets.
class TestChartViews : public QObject {
    Q_OBJECT
private slots:
    void swrScaleTop_data();
    void swrScaleTop();
    void frequencyAxisLabelsTheSweepsEnds_data();
    void frequencyAxisLabelsTheSweepsEnds();
    void graphParameter_data();
    void graphParameter();
    void graphLoadsValuesFromTheRange();
    void nonGraphIndexesSetCountsOnly_data();
    void nonGraphIndexesSetCountsOnly();
    void oneSeriesAfterTwoDropsTheSecondAxis();
    void plottingMethod_data();
    void plottingMethod();
    void graphAppearance();
    void smithPointsAreNormalisedTo50Ohms_data();
    void smithPointsAreNormalisedTo50Ohms();
    void smithLabels_data();
    void smithLabels();
    void smithLabelsOfALongerSweepGo();
    void smithAppearance();
    void smithLabelsSitBesideTheirPoints();
    void rebuiltChartsDrawTheMeasuredPoint();
};

// The rows sit on both sides of each change of scale: 1.5 still fits a top of 2, 1.51 moves on to
// 3, 3.01 to 5 and 5.2 to 10.
void TestChartViews::swrScaleTop_data() {
    QTest::addColumn<double>("maxSwr");
    QTest::addColumn<double>("top");
    QTest::newRow("before any point") << 0.0 << 2.0;
    QTest::newRow("1.5") << 1.5 << 2.0;
    QTest::newRow("1.51") << 1.51 << 3.0;
    QTest::newRow("3") << 3.0 << 3.0;
    QTest::newRow("3.01") << 3.01 << 5.0;
    QTest::newRow("5") << 5.0 << 5.0;
    QTest::newRow("5.2") << 5.2 << 10.0;
    // The top stays at 10 even for 99, so the scale stops following the reading there.
    QTest::newRow("99") << 99.0 << 10.0;
}

// Follows the top through three stages: the value SwrScaleTop returns, the limit ConfigureGraph
// stores for the first axis, and the range the axis object has after syncChart.
void TestChartViews::swrScaleTop() {
    QFETCH(double, maxSwr);
    QFETCH(double, top);
    QCOMPARE(SwrScaleTop(maxSwr), top);

    SweepDataSet data = dataSet(14.0, 14.35, 0.05);
    data.MaxSwr = maxSwr;
    GraphWidget graph;
    // Parameter 2 is the SWR graph, which fixes both ends of its scale and starts at 1.
    ConfigureGraph(graph, data, 2, false, false);
    QCOMPARE(graph.properties().Axes[0].ManualMaxY, top);
    graph.syncChart();
    QCOMPARE(graph.yAxis(0)->min(), 1.0);
    QCOMPARE(graph.yAxis(0)->max(), top);
    // 1 is the bottom label on every scale, 10 included; the top is labelled too.
    QCOMPARE(graph.yAxis(0)->tickAnchor(), 1.0);
    // Ticks are counted from the anchor at 1, so the top gets a label only when the span is a
    // whole number of intervals. For a top of 10 the span is 9: an interval of 3 fits, one of 2
    // would end at 9. The small tolerance absorbs rounding in the division.
    const double steps = (top - 1) / graph.yAxis(0)->tickInterval();
    QVERIFY2(std::fabs(steps - std::round(steps)) < 1e-9, qPrintable(QString::number(steps)));
}

// The last label is expected at the last point, not at the requested stop. From 14.0 to 14.35 in
// steps of 0.5 the second point lies at 14.5, so the axis has to reach 14.5.
void TestChartViews::frequencyAxisLabelsTheSweepsEnds_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("stop");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("13.9 to 14.4") << 13.9 << 14.4 << 0.05 << "13.9"
                                  << "14.4";
    QTest::newRow("start-up window") << 14.1 << 14.35 << 0.05 << "14.1"
                                     << "14.35";
    QTest::newRow("last point beyond stop") << 14.0 << 14.35 << 0.5 << "14"
                                            << "14.5";
    // Reaching 15.0 would take 1001 points, but the sweep ends at 500, so the last one lies at
    // 14.0 + 499 * 0.001 = 14.499.
    QTest::newRow("500 points") << 14.0 << 15.0 << 0.001 << "14"
                                << "14.499";
}

void TestChartViews::frequencyAxisLabelsTheSweepsEnds() {
    QFETCH(double, start);
    QFETCH(double, stop);
    QFETCH(double, step);
    QFETCH(QString, first);
    QFETCH(QString, last);
    GraphWidget graph;
    // The number of labels on the axis depends on the widget's size, so the size is fixed here.
    graph.resize(561, 465);
    ConfigureGraph(graph, dataSet(start, stop, step), 0, false, false);
    graph.syncChart();
    // xAxis returns the value axis type, while the label texts belong to the category axis derived
    // from it. A failed cast gives null, which the next line catches before the pointer is used.
    auto *axis = qobject_cast<QCategoryAxis *>(graph.xAxis());
    QVERIFY(axis);
    const QStringList labels = axis->categoriesLabels();
    QCOMPARE(labels.first(), first);
    QCOMPARE(labels.last(), last);
    // A category axis identifies a category by its label, so the end value can be looked up by
    // text. It must equal the axis minimum, which means there is no margin before the first point.
    QCOMPARE(axis->endValue(labels.first()), axis->min()); // on the axis ends exactly
    QCOMPARE(axis->endValue(labels.last()), axis->max());
}

// One row per graph parameter; 5 is missing because it is the Smith chart, which
// nonGraphIndexesSetCountsOnly covers. The names and yLabels lists hold one entry per series. The
// min column is compared only when a scale rule is set, and max only for PEMSC_MINMAX, so the
// zeros elsewhere are fillers.
void TestChartViews::graphParameter_data() {
    QTest::addColumn<int>("p");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("subsets");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("yLabels");
    QTest::addColumn<int>("rule");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");

    QTest::newRow("R+jX") << 0 << "R + jX" << 2 << QStringList{"Resistance", "Reactance"}
                          << QStringList{"Ohms", "Ohms"} << PEMSC_NONE << 0.0 << 0.0;
    QTest::newRow("Z & Phase") << 1 << "Z Magnitude & Phase" << 2
                               << QStringList{"Magnitude", "Phase"}
                               << QStringList{"Ohms", "Degrees"} << PEMSC_NONE << 0.0 << 0.0;
    // The top of 2.0 holds because the test sets MaxSwr to 0, for which SwrScaleTop gives 2.
    QTest::newRow("SWR") << 2 << "Standing Wave Ratio" << 1 << QStringList{"SWR"} << QStringList{""}
                         << PEMSC_MINMAX << 1.0 << 2.0;
    QTest::newRow("RHO") << 3 << "Reflection Coefficient" << 1 << QStringList{"Rho"}
                         << QStringList{""} << PEMSC_MINMAX << 0.0 << 1.0;
    QTest::newRow("RL") << 4 << "Return Loss" << 1 << QStringList{"Return Loss"}
                        << QStringList{"dB"} << PEMSC_MIN << 0.0 << 0.0;
    QTest::newRow("Power") << 6 << "Power" << 1 << QStringList{"Power"} << QStringList{"dBm"}
                           << PEMSC_MIN << 0.0 << 0.0;
}

void TestChartViews::graphParameter() {
    QFETCH(int, p);
    QFETCH(QString, title);
    QFETCH(int, subsets);
    QFETCH(QStringList, names);
    QFETCH(QStringList, yLabels);
    QFETCH(int, rule);
    QFETCH(double, min);
    QFETCH(double, max);

    SweepDataSet data = dataSet(14.0, 14.35, 0.05);
    fillDistinct(data);
    // fillDistinct writes SWR values up to 1.5 + 8 = 9.5 but does not touch MaxSwr. The SWR scale
    // follows MaxSwr and not the array, so this line settles the expected top.
    data.MaxSwr = 0;
    GraphWidget graph;
    ConfigureGraph(graph, data, p, false, false);
    const GraphProperties &props = graph.properties();

    QCOMPARE(props.MainTitle, title);
    QCOMPARE(props.XAxisLabel, QString("Frequency - MHz"));
    QCOMPARE(props.Data.subsets(), subsets);
    QCOMPARE(props.Data.points(), 8);
    QCOMPARE(props.Axes[0].SubsetCount, 1);
    // The first axis takes one series and the second takes the rest: 2 - 1 = 1 for a pair, 1 - 1 =
    // 0 for a single series.
    QCOMPARE(props.Axes[1].SubsetCount, subsets - 1);
    // With at most one series on an axis, series s belongs to axis s, so the same index serves for
    // the style and for the axis.
    for (int s = 0; s < subsets; ++s) {
        QCOMPARE(props.style(s).Label, names[s]);
        QCOMPARE(props.Axes[size_t(s)].YAxisLabel, yLabels[s]);
        QCOMPARE(props.style(s).Color, s == 0 ? QColor(0, 0, 192) : QColor(192, 0, 0));
        QCOMPARE(props.style(s).LineType, PELT_MEDIUM_THIN_SOLID);
        QCOMPARE(props.style(s).PointType, PEPT_DOTSOLID);
        // Each series shows its own array: element k + 1 at point k.
        const std::vector<double> &array = *GraphSeriesArray(data, p, s);
        // The chart hands its values back as float, so the double from the sweep is narrowed the
        // same way before the comparison; 0.01, for one, differs between the two types.
        for (int k = 0; k < 8; ++k)
            QCOMPARE(graph.yData(s, k), float(array[size_t(k) + 1]));
    }
    QCOMPARE(props.Axes[0].ManualScaleControlY, rule);
    // A fixed minimum counts under both rules, a fixed maximum under PEMSC_MINMAX alone.
    if (rule != PEMSC_NONE)
        QCOMPARE(props.Axes[0].ManualMinY, min);
    if (rule == PEMSC_MINMAX)
        QCOMPARE(props.Axes[0].ManualMaxY, max);
    QCOMPARE(props.Axes[1].ManualScaleControlY, PEMSC_NONE); // the second axis scales itself
}

void TestChartViews::graphLoadsValuesFromTheRange() {
    // 14.0 .. 14.35 in 500 kHz: two points, the second beyond Stop at 14.5.
    SweepDataSet data = dataSet(14.0, 14.35, 0.5);
    GraphWidget graph;
    // Called without ConfigureGraph to show that loading sets the series and point counts by
    // itself.
    LoadGraphData(graph, data, 0);
    QCOMPARE(graph.properties().Data.points(), 2);
    QCOMPARE(graph.xData(0, 0), 14.0f);
    QCOMPARE(graph.xData(1, 1), 14.5f);
    QCOMPARE(graph.yData(0, 1), 50.0f); // reset resistance
    QCOMPARE(graph.yData(1, 1), 0.0f);  // reset reactance

    // A stop below the start leaves a single point at the start. Loading it into the same widget
    // also has to bring the counts down from two series of two points to one of one.
    SweepDataSet single = dataSet(14.2, 14.0, 0.05);
    LoadGraphData(graph, single, 2);
    QCOMPARE(graph.properties().Data.subsets(), 1);
    QCOMPARE(graph.properties().Data.points(), 1);
    QCOMPARE(graph.xData(0, 0), float(14.2));
    QCOMPARE(graph.yData(0, 0), 1.0f);
}

// None of these indexes has a graph of its own, yet the series count still changes. It is two for
// -1, as it is for parameters 0 and 1, and one for 5 and 7.
void TestChartViews::nonGraphIndexesSetCountsOnly_data() {
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("subsets");
    QTest::newRow("Smith") << 5 << 1;
    QTest::newRow("nothing chosen") << -1 << 2;
    QTest::newRow("beyond the list") << 7 << 1;
}

// Configures the same widget twice, first as Z and phase and then with index p, other data and the
// spline switched on. Whatever still shows the first setup was left alone by the second call.
void TestChartViews::nonGraphIndexesSetCountsOnly() {
    QFETCH(int, p);
    QFETCH(int, subsets);
    SweepDataSet data = dataSet(14.0, 14.35, 0.05);
    fillDistinct(data);
    GraphWidget graph;
    ConfigureGraph(graph, data, 1, false, false);
    // This is ZMagnitude[4] = 30 + 4 = 34. The second data set is not filled with these values, so
    // a reload from it would replace the number.
    const float before = graph.yData(0, 3);

    SweepDataSet other = dataSet(14.0, 14.35, 0.05);
    ConfigureGraph(graph, other, p, true, false);
    const GraphProperties &props = graph.properties();
    QCOMPARE(props.Data.subsets(), subsets);
    QCOMPARE(props.Data.points(), 8);
    QCOMPARE(graph.yData(0, 3), before); // no values loaded
    QCOMPARE(props.MainTitle, QString("Z Magnitude & Phase"));
    QCOMPARE(props.style(0).Label, QString("Magnitude"));
    QCOMPARE(props.style(1).Label, QString("Phase"));
    QCOMPARE(props.Axes[1].YAxisLabel, QString("Degrees"));
    QCOMPARE(props.Axes[0].YAxisLabel, QString("Ohms"));
    // With nothing chosen the second axis is still set up, with the spline asked for.
    QCOMPARE(props.Axes[1].PlottingMethod, p < 2 ? GraphMethodSpline : GraphMethodLine);
}

// Reuses one widget on purpose: the second axis has to be hidden again after it was shown, which a
// new widget could not prove.
void TestChartViews::oneSeriesAfterTwoDropsTheSecondAxis() {
    SweepDataSet data = dataSet(14.0, 14.35, 0.05);
    GraphWidget graph;
    ConfigureGraph(graph, data, 0, false, false);
    graph.syncChart();
    QVERIFY(graph.yAxis(1)->isVisible());
    QCOMPARE(graph.visibleSeriesCount(), 2);

    // Parameter 4 has one series and a fixed minimum of 0 with a free maximum, so the bottom of
    // the first axis is known whatever the data are.
    ConfigureGraph(graph, data, 4, false, false);
    graph.syncChart();
    QCOMPARE(graph.properties().Data.subsets(), 1);
    QCOMPARE(graph.properties().Axes[1].SubsetCount, 0);
    QVERIFY(!graph.yAxis(1)->isVisible());
    QCOMPARE(graph.visibleSeriesCount(), 1);
    QCOMPARE(graph.yAxis(0)->min(), 0.0); // return loss starts at 0
}

void TestChartViews::plottingMethod_data() {
    QTest::addColumn<bool>("spline");
    QTest::addColumn<bool>("bestFit");
    QTest::addColumn<int>("method");
    QTest::newRow("neither: line") << false << false << GraphMethodLine;
    QTest::newRow("spline") << true << false << GraphMethodSpline;
    QTest::newRow("best fit") << false << true << GraphMethodBestFit;
    QTest::newRow("both: spline wins") << true << true << GraphMethodSpline;
}

// Parameter 1 is used because it has two series, so both axes must receive the method.
void TestChartViews::plottingMethod() {
    QFETCH(bool, spline);
    QFETCH(bool, bestFit);
    QFETCH(int, method);
    SweepDataSet data = dataSet(14.0, 14.35, 0.05);
    GraphWidget graph;
    ConfigureGraph(graph, data, 1, spline, bestFit);
    for (int axis = 0; axis < 2; ++axis) {
        const GraphAxisProperties &a = graph.properties().Axes[size_t(axis)];
        QCOMPARE(a.PlottingMethod, method);
        // The best fit degree is stored separately for each axis. It must be 2 with the best fit
        // and 0 otherwise, so that switching the method off also clears the degree.
        QCOMPARE(a.dispatch(BestFitDegreeId).toInt(), method == GraphMethodBestFit ? 2 : 0);
    }
}

// Pins down the settings that no data can influence, so a change to the graph's look has to be
// made here as well.
void TestChartViews::graphAppearance() {
    SweepDataSet data = dataSet(14.0, 14.35, 0.05);
    GraphWidget graph;
    ConfigureGraph(graph, data, 0, false, false);
    const GraphProperties &p = graph.properties();
    QVERIFY(p.AllowDataHotSpots);
    QCOMPARE(p.HotSpotSize, PEHSS_LARGE);
    QVERIFY(p.AllowExporting);
    QCOMPARE(p.MainTitleFont, QString("Arial"));
    QVERIFY(p.MainTitleBold);
    QCOMPARE(p.FontSize, PEFS_SMALL);
    QCOMPARE(p.SubTitle, QString());
    QCOMPARE(p.GridLineControl, PEGLC_BOTH);
    QVERIFY(p.SimpleLineLegend);
    QCOMPARE(p.QuickStyle, PEQS_MEDIUM_INSET);
    QCOMPARE(p.DeskColor, QColor(212, 208, 200));
    for (int axis = 0; axis < 2; ++axis) {
        QCOMPARE(p.Axes[size_t(axis)].GraphGradientStart, QColor(255, 255, 255));
        QCOMPARE(p.Axes[size_t(axis)].GraphGradientEnd, QColor(128, 128, 128));
        // A value dispatched while an axis is the working one is kept with that axis, so finding
        // it on both shows that both were selected in turn.
        QCOMPARE(p.Axes[size_t(axis)].dispatch(210).toInt(), 2);
        QCOMPARE(p.Axes[size_t(axis)].dispatch(343).toInt(), 4);
    }
    // These ids are looked up on the graph as a whole. Wrapping the values in QVariant lets
    // integers, booleans and the one fraction share a loop.
    const QList<std::pair<int, QVariant>> ids = {{298, 10},   {98, 2},      {205, 0.8},
                                                 {215, 0},    {203, false}, {264, false},
                                                 {391, true}, {348, 3},     {533, 0}};
    for (const auto &[id, value] : ids)
        QCOMPARE(p.dispatch(id), value);
}

void TestChartViews::smithPointsAreNormalisedTo50Ohms_data() {
    QTest::addColumn<double>("resistance");
    QTest::addColumn<double>("reactance");
    QTest::addColumn<double>("r");
    QTest::addColumn<double>("x");
    QTest::addColumn<QPointF>("gamma");
    QTest::newRow("50 + j0 at the centre") << 50.0 << 0.0 << 1.0 << 0.0 << QPointF(0, 0);
    QTest::newRow("25 + j25") << 25.0 << 25.0 << 0.5 << 0.5 << QPointF(-0.2, 0.4);
    QTest::newRow("100 - j50") << 100.0 << -50.0 << 2.0 << -1.0 << QPointF(0.4, -0.2);
    QTest::newRow("0 + j50 on the rim") << 0.0 << 50.0 << 0.0 << 1.0 << QPointF(0, 1);
}

void TestChartViews::smithPointsAreNormalisedTo50Ohms() {
    QFETCH(double, resistance);
    QFETCH(double, reactance);
    QFETCH(double, r);
    QFETCH(double, x);
    QFETCH(QPointF, gamma);
    SweepDataSet data = dataSet(14.0, 14.35, 0.05);
    // Element 3 of the sweep is point 2 of the chart, where the values are read back.
    data.Resistance[3] = resistance;
    data.Reactance[3] = reactance;
    SmithChartWidget chart;
    ConfigureSmithChart(chart, data);
    QCOMPARE(chart.xData(0, 2), float(r));
    QCOMPARE(chart.yData(0, 2), float(x));
    QCOMPARE(chart.xData(0, 0), 1.0f); // unmeasured points sit at the centre
    // The result is dereferenced without a check, which holds here because no row has r below 0,
    // so z + 1 cannot be zero.
    const QPointF g = *ReflectionCoefficient(chart.xData(0, 2), chart.yData(0, 2));
    // Several expected parts are 0, where the relative comparison of QCOMPARE would accept no
    // rounding error at all, so the distance is checked in absolute terms.
    QVERIFY(std::fabs(g.x() - gamma.x()) < 1e-6 && std::fabs(g.y() - gamma.y()) < 1e-6);
}

// endIndex equals the point count. Annotation 0 is the start label and the end label follows one
// place after the last point's index, so even a single point has two separate annotations, 0 and
// 1.
void TestChartViews::smithLabels_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("stop");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("endIndex");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("stopText");
    QTest::newRow("20 m") << 14.0 << 14.35 << 0.05 << 8 << "14"
                          << "14.35";
    QTest::newRow("single point: both labels over it") << 14.2 << 14.0 << 0.05 << 1 << "14.2"
                                                       << "14";
    // The end label repeats the requested stop, 14.35, although the point it belongs to lies at
    // 14.5. The graph's frequency axis differs: it labels the point.
    QTest::newRow("last point beyond stop still says stop") << 14.0 << 14.35 << 0.5 << 2 << "14"
                                                            << "14.35";
}

void TestChartViews::smithLabels() {
    QFETCH(double, start);
    QFETCH(double, stop);
    QFETCH(double, step);
    QFETCH(int, endIndex);
    QFETCH(QString, startText);
    QFETCH(QString, stopText);
    SweepDataSet data = dataSet(start, stop, step);
    const int last = data.PointCount;
    data.Resistance[1] = 25;
    data.Reactance[1] = 25;
    // With a single point, last is 1 and these two lines overwrite the pair above. The point then
    // lies at 100 - j50, so the start label's coordinates are compared only when last is above 1.
    data.Resistance[last] = 100;
    data.Reactance[last] = -50;
    SmithChartWidget chart;
    ConfigureSmithChart(chart, data);

    const SmithProperties &p = chart.properties();
    QCOMPARE(p.Annotations.size(), size_t(endIndex) + 1);
    const GraphAnnotation first = p.annotation(0);
    const GraphAnnotation end = p.annotation(endIndex);
    QCOMPARE(first.Text, decimal(startText));
    QCOMPARE(end.Text, decimal(stopText));
    QCOMPARE(first.Color, QColor(100, 255, 100));
    QCOMPARE(end.Type, PEGAT_NOSYMBOL);
    // Each label is placed at its point and drawn beside it: the start to the left, the end
    // to the right, so that they stay apart even over a single point.
    QCOMPARE(end.X, double(chart.xData(0, last - 1)));
    QCOMPARE(end.Y, double(chart.yData(0, last - 1)));
    QCOMPARE(first.Side, AnnotationSide::Left);
    QCOMPARE(end.Side, AnnotationSide::Right);
    if (last > 1) {
        QCOMPARE(first.X, 0.5);
        QCOMPARE(first.Y, 0.5);
        QCOMPARE(end.Y, -1.0);
    }
    // The annotations between the two labels exist but must carry no text; for 8 points these are
    // numbers 1 to 7.
    for (int i = 1; i < endIndex; ++i)
        QCOMPARE(p.annotation(i).Text, QString());
}

// Going from 8 points to 2 has to cut the annotations from 9 to 3. Otherwise the old end label at
// index 8 would stay on the chart.
void TestChartViews::smithLabelsOfALongerSweepGo() {
    SmithChartWidget chart;
    ConfigureSmithChart(chart, dataSet(14.0, 14.35, 0.05));
    QCOMPARE(chart.properties().annotation(8).Text,
             QString("14.35").replace('.', QLocale::system().decimalPoint()));
    ConfigureSmithChart(chart, dataSet(14.0, 14.35, 0.5));
    QCOMPARE(chart.properties().Annotations.size(), size_t(3));
}

void TestChartViews::smithAppearance() {
    SmithChartWidget chart;
    ConfigureSmithChart(chart, dataSet(14.0, 14.35, 0.05));
    const SmithProperties &p = chart.properties();
    QCOMPARE(p.MainTitle, QString("Smith Chart"));
    QCOMPARE(p.SubTitle, QString());
    QCOMPARE(p.SmithChart, PESC_SMITHMODE);
    QCOMPARE(p.PlottingMethod, PGPM_POINTSPLUSLINE);
    QCOMPARE(p.Data.subsets(), 1);
    QCOMPARE(p.style(0).Label, QString("Sweep"));
    QCOMPARE(p.style(0).Color, QColor(255, 0, 0));
    // The data hold one series, yet a second style has a label too, so styles can go beyond the
    // series count.
    QCOMPARE(p.style(1).Label, QString("SWR=2"));
    QCOMPARE(p.NullDataValueX, -99999.0);
    QCOMPARE(p.NullDataValueY, -99999.0);
    QCOMPARE(p.DataShadows, PEDS_SHADOWS); // set to none first, then to shadows
    QCOMPARE(p.FontSize, PEFS_LARGE);
    QCOMPARE(p.FontSizeGNCntl, 1.2);
    QCOMPARE(p.GraphAnnotationTextSize, 80);
    QVERIFY(p.ShowAnnotations && p.AnnotationsInFront); // the labels over the path
    QCOMPARE(p.AllowZooming, PEAZ_HORIZONTAL);
    QCOMPARE(p.ImageAdjustLeft, 100);
    QCOMPARE(p.ImageAdjustBottom, 100);
}

void TestChartViews::rebuiltChartsDrawTheMeasuredPoint() {
    // The points not set below keep their reset values, SWR 1 and 50 + j0 ohms. They lie on the
    // bottom of the graph and in the centre of the Smith chart, so element 4 stands out alone.
    SweepDataSet data = dataSet(14.0, 14.35, 0.05);
    data.Resistance[4] = 25;
    data.Reactance[4] = 25;
    data.SwrValues[4] = 2.6;
    // The scale's top comes from MaxSwr, so it is set along with the array: 2.6 gives the top of 3
    // on which the expected position is based.
    data.MaxSwr = 2.6;

    GraphWidget graph;
    graph.resize(561, 465);
    ConfigureGraph(graph, data, 2, false, false);
    // The grab comes first and the plot area is read afterwards, so both describe the same layout.
    const QImage graphImage = graph.grab().toImage();
    const QRectF area = graph.plotAreaRect();
    // Point 3 (14.15 MHz) at SWR 2.6 on a 1 .. 3 scale over 14.0 .. 14.35 MHz.
    const QPointF expected(area.left() + (0.15 / 0.35) * area.width(),
                           area.bottom() - (1.6 / 2.0) * area.height());
    // The point should appear about 43 percent along the width and 80 percent up the height.
    QVERIFY(pixelNear(graphImage, expected, isDarkBlue));

    SmithChartWidget chart;
    chart.resize(577, 467);
    ConfigureSmithChart(chart, data);
    const QImage smithImage = chart.grab().toImage();
    const SmithLayout layout = chart.currentLayout();
    const QPointF centre = layout.plotRect.center();
    const double radius = layout.unitRadius();
    // 25 + j25 ohms: Γ = -0.2 + j0.4.
    QVERIFY(pixelNear(smithImage, centre + QPointF(-0.2 * radius, -0.4 * radius), isRed));
    QVERIFY(pixelNear(smithImage, centre, isRed)); // the unmeasured points
    // The mirrored place below the centre must stay free of red. A chart that forgot that screen y
    // grows downwards would draw the point there.
    QVERIFY(!pixelNear(smithImage, centre + QPointF(-0.2 * radius, 0.4 * radius), isRed, 1));
}

void TestChartViews::smithLabelsSitBesideTheirPoints() {
    SweepDataSet data = dataSet(14.0, 14.35, 0.05);
    for (int i = 1; i <= data.PointCount; ++i) { // a path from 25 + j25 across to 100 - j50
        // Dividing by 7, the number of gaps between 8 points, makes element 8 land on 100 - j50. A
        // range with another point count would need another divisor.
        data.Resistance[i] = 25 + 75.0 * (i - 1) / 7;
        data.Reactance[i] = 25 - 75.0 * (i - 1) / 7;
    }
    SmithChartWidget chart;
    chart.resize(577, 467);
    ConfigureSmithChart(chart, data);
    const QImage image = chart.grab().toImage();
    // The labels' light green, darkened to read on the chart's white.
    const auto isLabelGreen = [](QColor c) {
        // Green has to lead both other channels by more than 40, which excludes white and greys,
        // where the channels are equal. The floor of 90 excludes nearly black pixels.
        return c.green() > 90 && c.green() > c.red() + 40 && c.green() > c.blue() + 40;
    };
    // Read after the grab, so the positions belong to the layout seen in the image.
    const QPointF start = *chart.pointPosition(0, 0);
    const QPointF end = *chart.pointPosition(0, data.PointCount - 1);
    // The start label's digits left of its point, the end label's right of it.
    QVERIFY(pixelNear(image, start - QPointF(20, 0), isLabelGreen, 6));
    QVERIFY(pixelNear(image, end + QPointF(20, 0), isLabelGreen, 6));
    // No digit under a dot: the points themselves stay the path's red.
    QVERIFY(!pixelNear(image, start, isLabelGreen, 2));
    QVERIFY(!pixelNear(image, end, isLabelGreen, 2));
}

// Provides a main function with a QApplication, which widgets need. The moc include below is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestChartViews)
#include "test_chart_views.moc"
