// A whole sweep of the station simulator from the main window with the Analysis window open:
// the panes grow point by point and every one ends with every point drawn.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "support/batch_run.h"
#include "support/window_fixture.h"
#include "tarvoplot/analysis/analysis_window.h"
#include "tarvoplot/shell/frm_main.h"

#include <QAction>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

// Runs the whole chain once: simulator, main window, engine and Analysis panes, with real waits in
// the event loop instead of hand-made signals.
class TestAnalysisSweep : public QObject {
    Q_OBJECT
private slots:
    void sweepWithTheWindowOpen() {
        QTemporaryDir dir;
        QVERIFY(WriteBatchConfig(dir.path(), "Kenwood"));
        QProcess sim;
        const QByteArray announced =
            StartSimulator(sim, dir.path(), QStringList{"--no-dde", "--no-broker"});
        QVERIFY2(announced.contains("radio:"), announced.constData());
        MessageRecorder messages;
        {
            // The window lives in this inner block so that it is destroyed before the simulator is
            // stopped, and while the message recorder still exists.
            frmMain window(ShellEnvironment{dir.path(), {}});
            // The spy must exist before StartUp, or a signal sent during that call would be
            // missed.
            QSignalSpy started(&window, &frmMain::startedUp);
            window.StartUp();
            QVERIFY(started.wait(10000));
            QVERIFY(started.first().first().toBool());
            window.Sweep.SetRange(14.0, 14.25, 0.05); // 6 points
            window.mnuAnalysis->trigger();
            AnalysisWindow *analysis = window.analysisWindow();
            QVERIFY(QTest::qWaitForWindowExposed(analysis));
            // Points drawn while the sweep runs, counted as each chart is configured.
            int partialRebuilds = 0;
            // Parameter 5 is drawn on the Smith chart and the others on the graph, so the count is
            // taken from the widget that holds this pane's data.
            analysis->setOverlayApplier([&](GraphWidget &graph, SmithChartWidget &smith, int p) {
                const int drawn =
                    p == 5 ? smith.properties().Data.points() : graph.properties().Data.points();
                // Empty and complete charts are left out; with 6 points, only rebuilds showing 1
                // to 5 of them count.
                if (drawn > 0 && drawn < window.Sweep.PointCount)
                    ++partialRebuilds;
            });

            QSignalSpy ended(&window, &frmMain::sweepEnded);
            window.cmdRun->click();
            QVERIFY(ended.wait(60000));
            const SweepResult &result = window.lastSweep();
            QVERIFY2(!result.failed, qPrintable(messages.texts.join(u'\n')));
            QCOMPARE(result.measured, 6);
            // The new folder has no analysis.ini, so four panes are open. One rebuild per pane at
            // 1 to 5 points would make 20; asking for 16 leaves room for four fewer.
            QVERIFY(partialRebuilds >= 4 * 4); // every pane grew point by point

            // Each pane holds both widgets and shows one; the visible one must have all 6 points.
            for (const auto &[graph, smith] : analysis->charts()) {
                const bool isSmith = smith->isVisible();
                QWidget *chart = isSmith ? static_cast<QWidget *>(smith) : graph;
                QVERIFY(chart->isVisible());
                QCOMPARE(isSmith ? smith->properties().Data.points()
                                 : graph->properties().Data.points(),
                         6);
                // Drawn: the chart's picture holds more than its background.
                const QImage picture = chart->grab().toImage();
                // Looking at every third pixel both ways reads about a ninth of the picture, which
                // is enough to gather its colours.
                QSet<QRgb> colours;
                for (int y = 0; y < picture.height(); y += 3)
                    for (int x = 0; x < picture.width(); x += 3)
                        colours.insert(picture.pixel(x, y));
                QVERIFY(colours.size() > 20);
            }
        }
        StopSimulator(sim);
    }
};

// Real widgets are shown and grabbed, so this test needs a full GUI application.
QTEST_MAIN(TestAnalysisSweep)
#include "test_analysis_sweep.moc"
