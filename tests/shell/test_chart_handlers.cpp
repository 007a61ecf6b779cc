// What the user does on the charts and the range controls of the main window.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/export/export_dialog.h"
#include "support/started_window.h"
#include "tarvoplot/shell/frm_main.h"

#include "support/on_engine.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>

#include <QtTest>

using namespace tarvo;

// Works the main window through its widgets and signals, then reads the results from the sweep
// data and the chart objects, mostly without looking at pixels. init() builds a new window for
// each test and data row, and w is a shortcut to the window that f owns, valid until cleanup().
// The parameter index decides which chart shows: 5 brings up PepsoLite1, the other indexes used
// here PesgoLite1.
class TestChartHandlers : public QObject {
    Q_OBJECT
private:
    StartedWindow *f = nullptr;
    frmMain *w = nullptr;

    void pickParameter(int index) { f->pickParameter(index); }
    // The window shown with R+jX zoomed in, as a drag over the graph leaves it.
    void showZoomedGraph() {
        pickParameter(0);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->PesgoLite1->syncChart();
        w->PesgoLite1->zoomToRect(QRect(100, 100, 120, 80));
        QVERIFY(w->PesgoLite1->isZoomed());
    }
    // In these tests the value is 4 with best fit ticked, 6 with spline and 0 after both are off.
    int graphMethod(int axis) const {
        return w->PesgoLite1->properties().Axes[size_t(axis)].PlottingMethod;
    }

private slots:
    void init() {
        f = new StartedWindow;
        QVERIFY(f->start());
        w = f->window.get();
        // Starting up must not have put up a message, or the tests would begin from a window that
        // already reported trouble.
        QVERIFY(f->messages.texts.isEmpty());
    }
    void cleanup() {
        // This destroys the window too, so w would dangle if it were not reset.
        delete f;
        w = nullptr;
    }

    // Asks isHidden() because the window is never shown here; isVisible() would be false for both
    // charts.
    void parameterChoosesTheChart() {
        pickParameter(5);
        QVERIFY(w->PesgoLite1->isHidden());
        QVERIFY(!w->PepsoLite1->isHidden());
        pickParameter(2);
        QVERIFY(!w->PesgoLite1->isHidden());
        QVERIFY(w->PepsoLite1->isHidden());
        QCOMPARE(w->PesgoLite1->properties().MainTitle, QStringLiteral("Standing Wave Ratio"));
    }

    void stepRecreatesTheDataSet() {
        w->Text2->setText(QStringLiteral("14.0"));
        pickParameter(5); // the graph's data are reloaded whichever chart shows
        // A marker value: if it reads 50 again below, the data set was really built anew.
        w->Sweep.ZMagnitude[1] = 77;
        w->Combo1->setCurrentIndex(7); // "500 kHz"
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the test sends it.
        emit w->Combo1->activated(7);
        QCOMPARE(w->StepText, QStringLiteral("500"));
        QCOMPARE(w->Sweep.StepFreq, 0.5);
        // The cast is needed because QCOMPARE wants both sides to have the same type.
        QCOMPARE(w->Sweep.PointCount, int16_t(2));
        QCOMPARE(w->Sweep.ZMagnitude[1], 50.0);
        QCOMPARE(w->Sweep.Outcome(1), PointOutcome::NotReached);
        // Nothing of the new range is measured yet, so nothing is drawn or scaled to.
        QCOMPARE(w->PesgoLite1->properties().Data.points(), 0);
    }

    void typingAStartFrequency() {
        w->Text2->clear();
        // The keys arrive one at a time, so the field passes through "1", "14" and "14." before it
        // holds the value checked here.
        QTest::keyClicks(w->Text2, QStringLiteral("14.2"));
        QCOMPARE(w->Sweep.StartFreq, 14.2);
        QCOMPARE(w->Sweep.PointCount, int16_t(4));              // 14.2 to 14.35 in 50 kHz steps
        QCOMPARE(w->PesgoLite1->properties().Data.points(), 0); // nothing measured yet
        w->Text3->setText(QStringLiteral("14,3")); // a comma serves as the decimal point
        QCOMPARE(w->Sweep.StopFreq, 14.3);
        QTRY_VERIFY(PollRunning(w->engine()));
    }

    void splineAndBestFitExcludeEachOther() {
        pickParameter(0);
        w->ChkBestFit->click();
        QVERIFY(w->ChkBestFit->isChecked());
        QCOMPARE(graphMethod(0), 4);
        QCOMPARE(w->PesgoLite1->properties().Axes[0].dispatch(84).toInt(), 2);
        w->ChkSpline->click();
        QVERIFY(w->ChkSpline->isChecked());
        QVERIFY(!w->ChkBestFit->isChecked());
        QCOMPARE(graphMethod(0), 6);
        // The choice applies to both axes, not only to the first.
        QCOMPARE(graphMethod(1), 6);
        w->ChkBestFit->click();
        QVERIFY(!w->ChkSpline->isChecked());
        QCOMPARE(graphMethod(1), 4);
        // A second click unticks the box, which leaves neither curve chosen and brings back method
        // 0.
        w->ChkBestFit->click();
        QCOMPARE(graphMethod(0), 0);
    }

    void clickingAPointFlipsItsSign_data() {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<int>("subset");
        QTest::addColumn<bool>("flips");
        QTest::newRow("R+jX reactance") << 0 << 1 << true;
        QTest::newRow("R+jX resistance") << 0 << 0 << false;
        QTest::newRow("Z & Phase phase") << 1 << 1 << true;
        QTest::newRow("SWR") << 2 << 0 << false;
        QTest::newRow("Smith sweep") << 5 << 0 << true;
    }
    void clickingAPointFlipsItsSign() {
        QFETCH(int, parameter);
        QFETCH(int, subset);
        QFETCH(bool, flips);
        w->Sweep.MarkAllMeasured();
        pickParameter(parameter);
        // Index 3 here is the point the chart calls 2: the sweep arrays are one ahead of the
        // chart's zero-based points. The values fit together, as 70.7 ohm at 45 degrees is about
        // 50 ohm each of R and X.
        w->Sweep.ZMagnitude[3] = 70.7;
        w->Sweep.ZPhase[3] = 45.0;
        w->Sweep.Reactance[3] = 50.0;
        w->Sweep.Resistance[3] = 50.0;
        if (w->SmithChartShown())
            emit w->PepsoLite1->dataHotSpot(subset, 2);
        else
            emit w->PesgoLite1->dataHotSpot(subset, 2);
        QCOMPARE(w->Sweep.ZPhase[3], flips ? -45.0 : 45.0);
        QCOMPARE(w->Sweep.Reactance[3], flips ? -50.0 : 50.0);
        // The divisor 57.3 must match the one in the program. It gives about 49.995, not the 50.0
        // set above, so the comparison also proves that R was recomputed.
        if (flips) // recomputed with the new phase: the same, as the cosine is even
            QCOMPARE(w->Sweep.Resistance[3], std::fabs(std::cos(-45.0 / 57.3) * 70.7));
        // The chart must show the new sign at once, without a separate redraw by the test.
        if (parameter == 0 && subset == 1)
            QCOMPARE(w->PesgoLite1->properties().Data.y(1, 2), -50.0f);
    }

    void rightButtonUndoesZoom() {
        showZoomedGraph();
        emit w->PesgoLite1->mouseDown(Qt::LeftButton);
        QVERIFY(w->PesgoLite1->isZoomed());
        emit w->PesgoLite1->mouseDown(Qt::RightButton);
        QVERIFY(!w->PesgoLite1->isZoomed());
    }

    void exportOpensTheVisibleChartsDialog_data() {
        QTest::addColumn<int>("parameter");
        QTest::addColumn<bool>("smith");
        QTest::newRow("Smith shown") << 5 << true;
        QTest::newRow("R+jX shown") << 0 << false;
        QTest::newRow("Power shown") << 6 << false;
    }
    void exportOpensTheVisibleChartsDialog() {
        QFETCH(int, parameter);
        QFETCH(bool, smith);
        QWidget *exported = nullptr;
        // Save As blocks in a modal dialog, so the timer has to be set beforehand and fires inside
        // the dialog's event loop, where reject() lets trigger() return. If events were processed
        // before trigger(), it would fire too early and nothing would close the dialog.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<ExportDialog *>(QApplication::activeModalWidget());
            if (dialog) {
                exported = dialog->chart();
                dialog->reject();
            }
        });
        pickParameter(parameter);
        QCOMPARE(w->SmithChartShown(), smith);
        QWidget *visible = smith ? static_cast<QWidget *>(w->PepsoLite1) : w->PesgoLite1;
        QCOMPARE(w->VisibleChart(), visible);
        w->MnuSaveAs->trigger();
        QCOMPARE(exported, visible);
        // The poll must be running again once the dialog is gone; QTRY_VERIFY gives it time to
        // start.
        QTRY_VERIFY(PollRunning(w->engine()));
    }

    void zoomEndsWithItsParameter() {
        showZoomedGraph();
        w->PesgoLite1->syncChart();
        // A point measured meanwhile: the zoom stays.
        w->Sweep.Resistance[2] = 80;
        w->RedrawChart();
        w->PesgoLite1->syncChart();
        QVERIFY(w->PesgoLite1->isZoomed());
        // SWR opens whole, with its 1 .. 2 scale.
        pickParameter(2);
        w->PesgoLite1->syncChart();
        QVERIFY(!w->PesgoLite1->isZoomed());
        QCOMPARE(w->PesgoLite1->yAxis(0)->min(), 1.0);
        QCOMPARE(w->PesgoLite1->yAxis(0)->max(), 2.0);
        // A new range too: the zoomed frequencies need not lie in it.
        w->PesgoLite1->zoomToRect(QRect(100, 100, 120, 80));
        QVERIFY(w->PesgoLite1->isZoomed());
        w->Text2->setText(QStringLiteral("7.0"));
        QVERIFY(!w->PesgoLite1->isZoomed());
    }

    // The poll is stopped first, so finding it running afterwards shows that the menu started it.
    void openMenuOnlyRestartsThePoll() {
        const int points = w->Sweep.PointCount;
        StopPoll(w->engine());
        w->mnuOpen->trigger();
        QTRY_VERIFY(PollRunning(w->engine()));
        QCOMPARE(w->Sweep.PointCount, points);
    }
};

QTEST_MAIN(TestChartHandlers)
#include "test_chart_handlers.moc"
