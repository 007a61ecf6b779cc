// The Analysis window from the main window: View, Analysis, closing with the main window, its
// layout kept in analysis.ini across a restart, and everything the main window does to the
// sweep reaching its charts.
#include "analysis/file_contents.h"
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "support/started_window.h"
#include "tarvoplot/analysis/analysis_window.h"
#include "tarvoplot/shell/frm_main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;

namespace {

constexpr int SwrIndex = 2, SmithIndex = 5, PowerIndex = 6;

MeterValues reading(int i) {
    MeterValues m;
    m.MeterR = 40 + 3 * i;
    m.MeterX = -30 + 10 * i;
    m.MeterZ = std::hypot(m.MeterR, m.MeterX);
    m.MeterPhase = std::atan2(m.MeterX, m.MeterR) * 180 / M_PI;
    m.MeterSWR = SwrFixed::fromDouble(1.1 + 0.2 * std::abs(i - 3));
    return m;
}

int drawnPoints(const std::pair<GraphWidget *, SmithChartWidget *> &chart) {
    return chart.second->isVisible() ? chart.second->properties().Data.points()
                                     : chart.first->properties().Data.points();
}

} // namespace

class TestAnalysisView : public QObject {
    Q_OBJECT
private:
    StartedWindow *f = nullptr;
    frmMain *w = nullptr;

    QString analysisIni() const { return f->dir.filePath(QStringLiteral("analysis.ini")); }
    AnalysisWindow *openAnalysis() {
        w->mnuAnalysis->trigger();
        return w->analysisWindow();
    }
    // A new main window in the same folder, as at the next start of the program.
    void restart() {
        f->window.reset();
        f->window = std::make_unique<frmMain>(ShellEnvironment{f->dir.path(), {}});
        w = f->window.get();
        QSignalSpy started(w, &frmMain::startedUp);
        w->StartUp();
        QVERIFY(started.wait(5000));
    }

private slots:
    void init() {
        f = new StartedWindow;
        QVERIFY(f->start());
        w = f->window.get();
        QSignalSpy started(w, &frmMain::startedUp);
        QVERIFY(started.wait(5000));
        w->Sweep.SetRange(14.0, 14.25, 0.05); // 6 points
    }
    void cleanup() {
        delete f;
        w = nullptr;
    }

    void viewMenuTogglesTheWindow() {
        auto *view = w->menuBar()->findChild<QMenu *>(QStringLiteral("mnuView"));
        QVERIFY(view);
        const QList<QAction *> menus = w->menuBar()->actions();
        const auto *help = w->menuBar()->findChild<QMenu *>(QStringLiteral("mnuHelp"));
        QCOMPARE(menus.indexOf(view->menuAction()) + 1, menus.indexOf(help->menuAction()));
        QVERIFY(view->actions().contains(w->mnuAnalysis));
        QCOMPARE(w->mnuAnalysis->text(), QStringLiteral("&Analysis"));
        QVERIFY(w->mnuAnalysis->isCheckable());
        QVERIFY(!w->mnuAnalysis->isChecked());
        QVERIFY(!w->analysisWindow()); // nothing is made before it is asked for

        AnalysisWindow *analysis = openAnalysis();
        QVERIFY(analysis);
        QVERIFY(analysis->isVisible());
        QVERIFY(w->mnuAnalysis->isChecked());

        w->mnuAnalysis->trigger();
        QVERIFY(!analysis->isVisible());
        QVERIFY(!w->mnuAnalysis->isChecked());

        QCOMPARE(openAnalysis(), analysis); // the same window, as it was left
        QVERIFY(analysis->isVisible());
        analysis->close(); // its own close box
        QVERIFY(!w->mnuAnalysis->isChecked());
        QVERIFY(f->messages.texts.isEmpty());
    }

    // Closing the main window closes the Analysis window; the next start opens it again with
    // the same charts, at the same size, and config.ini never hears of it.
    void layoutKeptAcrossARestart() {
        AnalysisWindow *analysis = openAnalysis();
        analysis->setChartCount(3);
        analysis->setPaneParameter(0, PowerIndex);
        analysis->setPaneParameter(2, SmithIndex);
        analysis->resize(720, 640);
        w->close();
        QVERIFY(!analysis->isVisible());
        QVERIFY(readFile(analysisIni()).contains("Open=true"));
        const QByteArray config = readFile(w->configFilePath());
        QVERIFY(!config.isEmpty());
        QVERIFY(!config.contains("Chart") && !config.contains("Analysis"));

        restart();
        analysis = w->analysisWindow();
        QVERIFY(analysis);
        QVERIFY(analysis->isVisible());
        QVERIFY(w->mnuAnalysis->isChecked());
        QCOMPARE(analysis->chartCount(), 3);
        QCOMPARE(analysis->paneParameter(0), PowerIndex);
        QCOMPARE(analysis->paneParameter(1), SmithIndex);
        QCOMPARE(analysis->paneParameter(2), SmithIndex);
        QCOMPARE(analysis->size(), QSize(720, 640));

        // Closed by the user before the program ends: it stays closed at the next start.
        analysis->close();
        w->close();
        restart();
        QVERIFY(!w->analysisWindow());
        QVERIFY(!w->mnuAnalysis->isChecked());
        QCOMPARE(openAnalysis()->chartCount(), 3);
    }

    void brokenAnalysisIniGivesDefaults() {
        writeFile(analysisIni(), bytes("[Analysis\x00\xff]]\nChartCount==\x01\nChart1=99\n"));
        const QByteArray configBefore = readFile(w->configFilePath());
        AnalysisWindow *analysis = openAnalysis();
        QVERIFY(analysis->isVisible());
        QCOMPARE(analysis->chartCount(), 4);
        QCOMPARE(analysis->paneParameter(0), SwrIndex);
        QCOMPARE(analysis->paneParameter(1), SmithIndex);
        QCOMPARE(analysis->paneParameter(2), 0);
        QCOMPARE(analysis->paneParameter(3), 4);
        QVERIFY(f->messages.texts.isEmpty());
        QCOMPARE(readFile(w->configFilePath()), configBefore);
    }

    // Every point the engine reports reaches every pane; Reset, a new range, a sign flip and
    // the plotting options reach them too, and a finished sweep brings its marks.
    void mainWindowKeepsThePanesUpToDate() {
        f->pickParameter(0); // R+jX on the main chart, where a click flips a point's sign
        AnalysisWindow *analysis = openAnalysis();
        QVERIFY(QTest::qWaitForWindowExposed(analysis));
        for (int i = 1; i <= w->Sweep.PointCount; ++i) {
            emit w->engine().pointDone(i, PointOutcome::Measured, reading(i));
            for (const auto &chart : analysis->charts())
                QCOMPARE(drawnPoints(chart), i);
        }
        // The end of the sweep: its marks, as on the main chart.
        SweepResult ended;
        ended.ran = true;
        ended.points = ended.attempted = ended.measured = w->Sweep.PointCount;
        emit w->engine().sweepFinished(ended);
        QVERIFY(!analysis->charts()[0].first->properties().Marks.empty());
        QVERIFY(!analysis->charts()[1].second->properties().Marks.empty());

        // The reactance of point 2 flipped on the main chart is flipped on the R+jX pane.
        GraphWidget *rx = analysis->charts()[2].first;
        const float before = rx->properties().Data.y(1, 1);
        QVERIFY(before != 0);
        emit w->PesgoLite1->dataHotSpot(1, 1);
        QCOMPARE(rx->properties().Data.y(1, 1), -before);

        w->ChkSpline->click();
        QCOMPARE(rx->properties().Axes[0].PlottingMethod, GraphMethodSpline);
        w->ChkBestFit->click(); // clears Spline
        QCOMPARE(rx->properties().Axes[0].PlottingMethod, GraphMethodBestFit);

        rx->zoomToRect(QRect(60, 60, 80, 80));
        QVERIFY(rx->isZoomed());
        w->Text3->setText(QStringLiteral("14.5"));
        QVERIFY(!rx->isZoomed());
        for (const auto &chart : analysis->charts())
            QCOMPARE(drawnPoints(chart), 0);

        emit w->engine().pointDone(1, PointOutcome::Measured, reading(1));
        QCOMPARE(drawnPoints(analysis->charts()[0]), 1);
        w->cmdReset->click();
        for (const auto &chart : analysis->charts())
            QCOMPARE(drawnPoints(chart), 0);
    }

    // Opened in the middle of a sweep it shows what has been measured so far.
    void openedLateShowsThePointsSoFar() {
        for (int i = 1; i <= 3; ++i)
            emit w->engine().pointDone(i, PointOutcome::Measured, reading(i));
        AnalysisWindow *analysis = openAnalysis();
        for (const auto &chart : analysis->charts())
            QCOMPARE(drawnPoints(chart), 3);
    }
};

QTEST_MAIN(TestAnalysisView)
#include "test_analysis_view.moc"
