// The Analysis window on its own data set: its grid of charts and their parameters, the live
// redraw as a sweep's points come, and what each chart offers (Smith, zoom, readout, export).
#include "platform/charts/chart_codes.h"
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/export/export_dialog.h"
#include "tarvoplot/analysis/analysis_pane.h"
#include "tarvoplot/analysis/analysis_window.h"
#include "tarvoplot/meter/meter_values.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace tarvo;

namespace {

constexpr int SwrIndex = 2, SmithIndex = 5;

// Point i of a sweep as the engine stores it: a resonance in the middle of the range.
void measure(SweepDataSet &data, int i) {
    MeterValues m;
    const double detune = i - (data.PointCount + 1) / 2.0;
    m.MeterR = 50 + 2 * detune * detune;
    m.MeterX = 15 * detune;
    m.MeterZ = std::hypot(m.MeterR, m.MeterX);
    m.MeterPhase = std::atan2(m.MeterX, m.MeterR) * 180 / M_PI;
    m.MeterSWR = SwrFixed::fromDouble(1.05 + 0.3 * std::abs(detune));
    data.StoreOutcome(i, PointOutcome::Measured, m);
}

SweepDataSet emptySweep() {
    SweepDataSet data;
    data.SetRange(14.0, 14.35, 0.05); // 8 points
    return data;
}

SweepDataSet measuredSweep() {
    SweepDataSet data = emptySweep();
    for (int i = 1; i <= data.PointCount; ++i)
        measure(data, i);
    return data;
}

// Shows the window with one chart, large enough to aim at its points.
bool showSingleChart(AnalysisWindow &w) {
    w.setChartCount(1);
    w.resize(700, 600);
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

// The number of points a pane's visible chart holds.
int drawnPoints(GraphWidget *graph, SmithChartWidget *smith) {
    if (smith->isVisible())
        return smith->properties().Data.points();
    return graph->properties().Data.points();
}

QList<AnalysisPane *> panes(const AnalysisWindow &w) {
    QList<AnalysisPane *> shown;
    for (auto [graph, smith] : w.charts())
        shown << qobject_cast<AnalysisPane *>(graph->parentWidget());
    return shown;
}

} // namespace

class TestAnalysisWindow : public QObject {
    Q_OBJECT
private slots:
    void titleAndDefaultPanes() {
        const SweepDataSet data = emptySweep();
        AnalysisWindow w(data, QString());
        QCOMPARE(w.windowTitle(), QStringLiteral("Analysis - Tarvo Plot"));
        QVERIFY(w.isWindow());
        QCOMPARE(w.chartCount(), 4);
        QCOMPARE(w.charts().size(), size_t(4));
        const QList<int> expected{SwrIndex, SmithIndex, 0, 4};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w.paneParameter(i), expected[i]);
        // Each pane's own list offers the seven parameters of the main window's list.
        auto *list = w.findChild<QComboBox *>(QStringLiteral("analysisParameter1"));
        QVERIFY(list);
        QCOMPARE(list->count(), 7);
        QCOMPARE(list->itemText(5), QStringLiteral("Smith"));
        QCOMPARE(list->currentText(), QStringLiteral("SWR"));
    }

    // One chart fills the grid, two stand side by side, three and four take two columns.
    void panesPerChartCount_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QPoint>>("cells"); // column, row of each pane
        QTest::newRow("one") << 1 << QList<QPoint>{{0, 0}};
        QTest::newRow("two") << 2 << QList<QPoint>{{0, 0}, {1, 0}};
        QTest::newRow("three") << 3 << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}};
        QTest::newRow("four") << 4 << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    }
    void panesPerChartCount() {
        QFETCH(int, count);
        QFETCH(QList<QPoint>, cells);
        SweepDataSet data = emptySweep();
        for (int i = 1; i <= 3; ++i)
            measure(data, i);
        AnalysisWindow w(data, QString());
        w.resize(900, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QSignalSpy changed(&w, &AnalysisWindow::chartsChanged);
        w.setChartCount(count);
        QCOMPARE(w.chartCount(), count);
        QCOMPARE(w.charts().size(), size_t(count));
        QCOMPARE(changed.count(), count == 4 ? 0 : 1);
        QCoreApplication::processEvents();

        const QList<AnalysisPane *> shown = panes(w);
        QList<int> columnsX, rowsY;
        for (AnalysisPane *pane : shown) {
            QVERIFY(pane->isVisible());
            if (!columnsX.contains(pane->x()))
                columnsX << pane->x();
            if (!rowsY.contains(pane->y()))
                rowsY << pane->y();
        }
        std::sort(columnsX.begin(), columnsX.end());
        std::sort(rowsY.begin(), rowsY.end());
        const int gridWidth = shown[0]->parentWidget()->width();
        for (int i = 0; i < count; ++i) {
            QCOMPARE(columnsX.indexOf(shown[i]->x()), cells[i].x());
            QCOMPARE(rowsY.indexOf(shown[i]->y()), cells[i].y());
            // Each visible chart is drawn, whatever its place.
            QCOMPARE(drawnPoints(w.charts()[size_t(i)].first, w.charts()[size_t(i)].second), 3);
        }
        // A chart alone in its row takes the grid's width.
        if (count == 1 || count == 3)
            QVERIFY(shown.last()->width() > gridWidth * 9 / 10);
        // The panes left out are hidden and nothing is left of them in charts().
        const QList<AnalysisPane *> all = w.findChildren<AnalysisPane *>();
        QCOMPARE(all.size(), 4);
        for (AnalysisPane *pane : all)
            QCOMPARE(pane->isVisible(), shown.contains(pane));

        // The list in the window offers the same choice.
        auto *countList = w.findChild<QComboBox *>(QStringLiteral("analysisChartCount"));
        QCOMPARE(countList->currentText(), QString::number(count));
        countList->setCurrentIndex(0);
        emit countList->activated(0);
        QCOMPARE(w.chartCount(), 1);
    }

    void chartCountOutOfRangeIsClamped() {
        const SweepDataSet data = emptySweep();
        AnalysisWindow w(data, QString());
        w.setChartCount(0);
        QCOMPARE(w.chartCount(), 1);
        w.setChartCount(9);
        QCOMPARE(w.chartCount(), 4);
        w.setPaneParameter(0, 7); // no such parameter: nothing changes
        w.setPaneParameter(0, -1);
        QCOMPARE(w.paneParameter(0), SwrIndex);
    }

    // Points appear on every chart as the data set grows, and a Reset clears them all.
    void liveUpdateReachesEveryPane() {
        SweepDataSet data = emptySweep();
        AnalysisWindow w(data, QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (int i = 1; i <= data.PointCount; ++i) {
            measure(data, i);
            w.pointAdded(i);
            for (auto [graph, smith] : w.charts())
                QCOMPARE(drawnPoints(graph, smith), i);
        }
        // The SWR graph's scale follows the worst SWR so far.
        GraphWidget *swrGraph = w.charts()[0].first;
        QCOMPARE(swrGraph->properties().Axes[0].ManualMaxY, 3.0);
        data.ResetSweep();
        w.refresh();
        for (auto [graph, smith] : w.charts())
            QCOMPARE(drawnPoints(graph, smith), 0);
    }

    // A closed window spends nothing on points; it catches up when it opens.
    void closedWindowCatchesUpWhenShown() {
        SweepDataSet data = emptySweep();
        AnalysisWindow w(data, QString());
        int applied = 0;
        w.setOverlayApplier([&](GraphWidget &, SmithChartWidget &, int) { ++applied; });
        for (int i = 1; i <= 4; ++i) {
            measure(data, i);
            w.pointAdded(i);
        }
        QCOMPARE(applied, 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (auto [graph, smith] : w.charts())
            QCOMPARE(drawnPoints(graph, smith), 4);
    }

    // A pane switched to Smith shows the Smith chart with the sweep's path; back to a graph
    // parameter it shows the graph again.
    void paneSwitchedToSmithShowsTheSmithChart() {
        const SweepDataSet data = measuredSweep();
        AnalysisWindow w(data, QString());
        QVERIFY(showSingleChart(w));
        auto [graph, smith] = w.charts()[0];
        QVERIFY(graph->isVisible());
        QVERIFY(!smith->isVisible());

        QSignalSpy changed(&w, &AnalysisWindow::chartsChanged);
        auto *list = w.findChild<QComboBox *>(QStringLiteral("analysisParameter1"));
        list->setCurrentIndex(SmithIndex);
        emit list->activated(SmithIndex);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w.paneParameter(0), SmithIndex);
        QVERIFY(smith->isVisible());
        QVERIFY(!graph->isVisible());
        QCOMPARE(smith->properties().Data.points(), data.PointCount);
        QCOMPARE(smith->properties().MainTitle, QStringLiteral("Smith Chart"));

        w.setPaneParameter(0, 1); // Z & Phase
        QCOMPARE(changed.count(), 2);
        QVERIFY(graph->isVisible());
        QCOMPARE(graph->properties().Data.subsets(), 2);
        QCOMPARE(graph->properties().MainTitle, QStringLiteral("Z Magnitude & Phase"));
    }

    // The hook for marks, overlays and markers runs after each visible pane is configured,
    // with the pane's parameter, and a new applier redraws at once.
    void overlayApplierRunsAfterEachPane() {
        SweepDataSet data = emptySweep();
        measure(data, 1);
        AnalysisWindow w(data, QString());
        w.setChartCount(3);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QList<int> parameters;
        QList<int> pointsSeen;
        w.setOverlayApplier([&](GraphWidget &graph, SmithChartWidget &smith, int p) {
            parameters << p;
            pointsSeen << (p == SmithIndex ? smith.properties().Data.points()
                                           : graph.properties().Data.points());
        });
        QCOMPARE(parameters, (QList<int>{SwrIndex, SmithIndex, 0}));
        QCOMPARE(pointsSeen, (QList<int>{1, 1, 1}));
        parameters.clear();
        w.setPaneParameter(2, 6);
        QCOMPARE(parameters, QList<int>{6});
    }

    void plotOptionsReachTheGraphs() {
        const SweepDataSet data = measuredSweep();
        AnalysisWindow w(data, QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        GraphWidget *graph = w.charts()[0].first;
        QCOMPARE(graph->properties().Axes[0].PlottingMethod, GraphMethodLine);
        w.setPlotOptions(true, false);
        QCOMPARE(graph->properties().Axes[0].PlottingMethod, GraphMethodSpline);
        w.setPlotOptions(false, true);
        QCOMPARE(graph->properties().Axes[0].PlottingMethod, GraphMethodBestFit);
    }

    // Dragging zooms as on the main chart, the right button undoes it, and so does a change of
    // the pane's parameter.
    void zoomAndItsUndo() {
        const SweepDataSet data = measuredSweep();
        AnalysisWindow w(data, QString());
        QVERIFY(showSingleChart(w));
        GraphWidget *graph = w.charts()[0].first;
        graph->syncChart();
        const QRectF plot = graph->plotAreaRect();
        QTest::mousePress(graph->viewport(), Qt::LeftButton, {},
                          (plot.topLeft() + QPointF(10, 10)).toPoint());
        QTest::mouseMove(graph->viewport(), (plot.center() + QPointF(30, 30)).toPoint());
        QTest::mouseRelease(graph->viewport(), Qt::LeftButton, {},
                            (plot.center() + QPointF(30, 30)).toPoint());
        QVERIFY(graph->isZoomed());
        QTest::mousePress(graph->viewport(), Qt::RightButton, {}, plot.center().toPoint());
        QVERIFY(!graph->isZoomed());

        graph->zoomToRect(plot.adjusted(20, 20, -100, -100).toRect());
        QVERIFY(graph->isZoomed());
        w.setPaneParameter(0, 0);
        QVERIFY(!graph->isZoomed());
    }

    void readoutUnderThePointer() {
        const SweepDataSet data = measuredSweep();
        AnalysisWindow w(data, QString());
        QVERIFY(showSingleChart(w));
        GraphWidget *graph = w.charts()[0].first;
        graph->syncChart();
        const QPointF at = *graph->pointPosition(0, 3);
        QMouseEvent move(QEvent::MouseMove, at, graph->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(graph->viewport(), &move);
        QVERIFY(graph->hover().isShown());
        QVERIFY2(graph->hover().label()->text().startsWith(QStringLiteral("14.150 MHz")),
                 qPrintable(graph->hover().label()->text()));
    }

    // The chart's export opens the export dialog on that chart, with the sweep's data files.
    void exportOpensTheDialogOnThatChart_data() {
        QTest::addColumn<int>("pane");
        QTest::newRow("SWR graph") << 0;
        QTest::newRow("Smith chart") << 1;
    }
    void exportOpensTheDialogOnThatChart() {
        QFETCH(int, pane);
        SweepDataSet data = emptySweep();
        measure(data, 1);
        AnalysisWindow w(data, QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto [graph, smith] = w.charts()[size_t(pane)];
        QWidget *visible = pane == 1 ? static_cast<QWidget *>(smith) : graph;
        QWidget *exported = nullptr;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<ExportDialog *>(QApplication::activeModalWidget())) {
                exported = dialog->chart();
                dialog->setDestination(ExportDialog::Destination::DataFile);
                dialog->reject();
            }
        });
        if (pane == 1)
            smith->setPEactions(LAUNCH_EXPORT_DIALOG);
        else
            graph->setPEactions(LAUNCH_EXPORT_DIALOG);
        QCOMPARE(exported, visible);
    }

    void sidePanelsAndExportAll() {
        const SweepDataSet data = emptySweep();
        AnalysisWindow w(data, QString());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *side = w.findChild<QWidget *>(QStringLiteral("analysisSideArea"));
        QVERIFY(!side->isVisible()); // no room is taken while there is nothing to show
        auto *label = new QLabel(QStringLiteral("markers here"));
        w.addSidePanel(QStringLiteral("Markers"), label);
        QVERIFY(side->isVisible());
        QVERIFY(label->isVisible());
        QVERIFY(side->isAncestorOf(label));
        auto *tabs = qobject_cast<QTabWidget *>(side);
        QVERIFY(tabs);
        QCOMPARE(tabs->tabText(tabs->indexOf(label)), QStringLiteral("Markers"));

        auto *exportAll = w.findChild<QPushButton *>(QStringLiteral("analysisExportAll"));
        QCOMPARE(exportAll->text(), QStringLiteral("Export all..."));
        QVERIFY(!exportAll->isEnabled());
        int calls = 0;
        w.setExportAllHandler([&] { ++calls; });
        QVERIFY(exportAll->isEnabled());
        exportAll->click();
        QCOMPARE(calls, 1);
        w.setExportAllHandler({});
        QVERIFY(!exportAll->isEnabled());
    }
};

QTEST_MAIN(TestAnalysisWindow)
#include "test_analysis_window.moc"
