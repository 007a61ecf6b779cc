// The session seen from the windows: every finished sweep goes on record and is the current
// data; earlier ones are drawn beneath it in their colours; one is made current again, saved
// and opened; a compared analyser file that fits no grid is drawn only; and the markers are the
// same on the main chart, every chart of the Analysis window and the marker table.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "support/started_window.h"
#include "tarvoplot/analysis/analysis_window.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/history/sweep_history_widget.h"
#include "tarvoplot/markers/marker_table_widget.h"
#include "tarvoplot/shell/frm_main.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace tarvo;

namespace {

// A finished sweep as the engine leaves it: every point stored from a reading, R rising with
// `level` so that two sweeps are told apart.
void storeSweep(SweepDataSet &sweep, double level) {
    sweep.MaxSwr = 0;
    for (int i = 1; i <= sweep.PointCount; ++i) {
        MeterValues m;
        m.MeterR = level + 5 * i;
        m.MeterX = 10 * (i - 4);
        m.MeterZ = std::hypot(m.MeterR, m.MeterX);
        m.MeterPhase = 10;
        m.MeterSWR = SwrFixed::fromDouble(1.1 + 0.1 * i);
        sweep.SweepIndex = int16_t(i);
        sweep.StoreOutcome(i, PointOutcome::Measured, m);
    }
}

std::vector<double> resistances(const SweepDataSet &data) {
    return {data.Resistance.begin() + 1, data.Resistance.begin() + 1 + data.PointCount};
}

} // namespace

class TestSessionWindow : public QObject {
    Q_OBJECT
private:
    StartedWindow *f = nullptr;
    frmMain *w = nullptr;

    // A sweep measured and ended, as the engine reports one.
    int finishSweep(double level) {
        storeSweep(w->Sweep, level);
        SweepResult result;
        result.ran = true;
        result.points = result.attempted = result.measured = w->Sweep.PointCount;
        emit w->engine().sweepFinished(result);
        QCoreApplication::processEvents();
        return w->History.currentId();
    }
    const std::vector<ReferenceTrace> &graphReferences() const {
        return w->PesgoLite1->properties().References;
    }

private slots:
    void init() {
        f = new StartedWindow;
        QVERIFY(f->start());
        w = f->window.get();
        w->Text2->setText(QStringLiteral("14.00"));
        w->Text3->setText(QStringLiteral("14.350"));
        w->Combo1->setCurrentIndex(w->Combo1->findText(QStringLiteral("50 kHz")));
        emit w->Combo1->activated(w->Combo1->currentIndex());
        f->pickParameter(0); // R+jX
        QCOMPARE(w->Sweep.PointCount, int16_t(8));
    }
    void cleanup() {
        delete f;
        w = nullptr;
    }

    void sweepsGoOnRecordAndComeBack() {
        const int first = finishSweep(40);
        QVERIFY(first != 0);
        QCOMPARE(w->History.records().size(), size_t(1));
        QCOMPARE(w->History.records().front().name, QStringLiteral("Sweep 1"));
        QCOMPARE(w->History.records().front().controlPath, w->Combo6->currentText());
        QVERIFY(graphReferences().empty()); // the current sweep is not drawn under itself

        w->cmdReset_Click(); // the record keeps what the data set no longer has
        QCOMPARE(w->History.currentId(), 0);
        const int second = finishSweep(60);
        QVERIFY(second != first);
        const std::vector<double> secondR = resistances(w->Sweep);

        // The first drawn beneath the second, in its own colour, under its name.
        w->History.setShown(first, true);
        QCOMPARE(graphReferences().size(), size_t(2)); // R and X
        QCOMPARE(graphReferences()[0].Color, OverlayColor(w->History.colorSlot(first)));
        QVERIFY(graphReferences()[0].Label.startsWith(QStringLiteral("Sweep 1")));
        QVERIFY(w->mnuClearCompare->isEnabled());

        // Made current again: its values, its range in the boxes, and the second beneath it
        // once that is shown too.
        w->History.setShown(second, true);
        QVERIFY(w->MakeCurrent(first));
        QCOMPARE(resistances(w->Sweep)[0], 45.0);
        QCOMPARE(w->Sweep.PointCount, int16_t(8));
        QCOMPARE(w->Text2->text(), QStringLiteral("14"));
        QCOMPARE(w->Text3->text(), QStringLiteral("14.35"));
        QCOMPARE(graphReferences().size(), size_t(2));
        QVERIFY(graphReferences()[0].Label.startsWith(QStringLiteral("Sweep 2")));
        QCOMPARE(graphReferences()[0].Points.size(), qsizetype(8));
        QCOMPARE(graphReferences()[0].Points[0].y(), secondR[0]);

        // A flipped point changes the record with the data.
        w->PesgoLite1_DataHotSpot(1, 2);
        QCOMPARE(w->History.find(first)->data.Reactance[3], w->Sweep.Reactance[3]);

        w->mnuClearCompare->trigger();
        QVERIFY(graphReferences().empty());
        QCOMPARE(w->History.records().size(), size_t(2));
    }

    void savedAndOpenedAgain_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << QStringLiteral("dipole.csv");
        QTest::newRow("touchstone") << QStringLiteral("dipole.s1p");
    }
    void savedAndOpenedAgain() {
        QFETCH(QString, name);
        const int id = finishSweep(50);
        QVERIFY(w->History.rename(id, QStringLiteral("40 m dipole, after rain")));
        QVERIFY(w->History.setNote(id, QStringLiteral("feed line 18 m\nbalun 1:1")));
        const QString path = f->dir.filePath(name);
        QVERIFY(w->SaveSweep(id, path));
        const SweepDataSet saved = w->Sweep;

        w->cmdReset_Click();
        QVERIFY(w->OpenSweep(path));
        QVERIFY(f->messages.texts.isEmpty());
        QVERIFY(w->History.currentId() != id);
        const SweepRecord &opened = *w->History.find(w->History.currentId());
        QCOMPARE(opened.name, QStringLiteral("40 m dipole, after rain"));
        QCOMPARE(opened.note, QStringLiteral("feed line 18 m\nbalun 1:1"));
        QCOMPARE(w->Sweep.PointCount, saved.PointCount);
        for (int i = 1; i <= saved.PointCount; ++i) {
            QCOMPARE(w->Sweep.Outcome(i), PointOutcome::Measured);
            QVERIFY(std::abs(w->Sweep.Resistance[i] - saved.Resistance[i]) < 1e-6);
            QVERIFY(std::abs(w->Sweep.Reactance[i] - saved.Reactance[i]) < 1e-6);
        }
    }

    void analyserFileIsDrawnOnly() {
        // 7 points whose only common step is 100 Hz: 3301 places, more than a sweep holds.
        QByteArray text("# MHZ S RI R 50\n");
        for (double mhz : {14.0, 14.0003, 14.05, 14.12, 14.21, 14.2117, 14.33})
            text += QByteArray::number(mhz) + " 0.1 0.05\n";
        const QString path = f->dir.filePath(QStringLiteral("analyser.s1p"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        QVERIFY(w->LoadComparison(path));
        QVERIFY(f->messages.texts.isEmpty());
        const SweepRecord &record = w->History.records().back();
        QVERIFY(record.isTraceOnly());
        QVERIFY(w->History.isShown(record.id));
        QCOMPARE(graphReferences().size(), size_t(2));
        QCOMPARE(graphReferences()[0].Points.size(), qsizetype(7));

        QVERIFY(!w->MakeCurrent(record.id));
        QCOMPARE(f->messages.texts.size(), 1);
        QVERIFY(f->messages.texts.first().contains(QStringLiteral("drawn under sweeps only")));
    }

    void markersAreSharedByEveryChart() {
        finishSweep(50);
        w->ShowAnalysisWindow(true);
        AnalysisWindow *analysis = w->analysisWindow();
        QVERIFY(analysis);
        const auto charts = analysis->charts();
        QCOMPARE(charts.size(), size_t(4));
        auto *table = analysis->findChild<MarkerTableWidget *>();
        QVERIFY(table);
        QVERIFY(analysis->findChild<SweepHistoryWidget *>());

        auto everyChartHas = [&](size_t count, double mhz) {
            std::vector<const std::vector<UserMarker> *> lists{
                &w->PesgoLite1->properties().UserMarkers, &w->PepsoLite1->properties().UserMarkers};
            for (const auto &[graph, smith] : charts) {
                lists.push_back(&graph->properties().UserMarkers);
                lists.push_back(&smith->properties().UserMarkers);
            }
            for (const std::vector<UserMarker> *list : lists) {
                if (list->size() != count)
                    return false;
                if (count > 0 && std::abs(list->front().Mhz - mhz) > 1e-9)
                    return false;
            }
            return table->table()->rowCount() == int(count);
        };

        // Placed on the main graph, moved on a Smith chart of the grid, removed on a graph there.
        emit w->PesgoLite1->markerPlaceRequested(14.17);
        QVERIFY(everyChartHas(1, 14.17));
        QCOMPARE(w->PesgoLite1->properties().UserMarkers.front().Color, MarkerColor(1));
        QVERIFY(!std::isnan(charts[1].second->properties().UserMarkers.front().SmithR));
        emit charts[1].second->markerMoveRequested(1, 14.2);
        QVERIFY(everyChartHas(1, 14.2));

        // Six at most; the table's typed frequency places one too.
        for (double mhz : {14.05, 14.1, 14.15, 14.25})
            emit table->addRequested(mhz);
        emit charts[0].first->markerPlaceRequested(14.3);
        emit charts[0].first->markerPlaceRequested(14.32);
        QCOMPARE(w->Markers.markers().size(), size_t(6));
        QVERIFY(everyChartHas(6, 14.2));

        emit charts[2].first->markerDeleteRequested(1);
        QCOMPARE(w->Markers.markers().size(), size_t(5));
        QVERIFY(everyChartHas(5, 14.05));

        // A new chart in the grid gets them and answers like the others.
        analysis->setPaneParameter(3, SmithParameterIndex);
        analysis->setChartCount(1);
        analysis->setChartCount(4);
        QCOMPARE(analysis->charts()[3].second->properties().UserMarkers.size(), size_t(5));
        emit analysis->charts()[3].second->markerDeleteRequested(2);
        QCOMPARE(w->Markers.markers().size(), size_t(4));
    }
};

QTEST_MAIN(TestSessionWindow)
#include "test_session_window.moc"
