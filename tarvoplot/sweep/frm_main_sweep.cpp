// Run, Stop and Reset, and how the window shows a sweep the engine runs.
#include "tarvoplot/meter/format_pattern.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/engine_thread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo {

void frmMain::cmdRun_Click() {
    // One sweep at a time.
    if (m_sweepRunning || m_closing)
        return;
    // A range with more points than a sweep takes ends short of Stop: said once per range.
    if (const auto note = RangeCutNote(Sweep)) {
        const QString range =
            QStringLiteral("%1 %2 %3").arg(Sweep.StartFreq).arg(Sweep.StopFreq).arg(Sweep.StepFreq);
        if (range != m_toldCutRange) {
            m_toldCutRange = range;
            ShowMessage(*note);
        }
    }
    Sweep.ResetSweep();
    m_lastSweep = {};
    LoadGraphData();
    ResetSmithImage();
    PushStationSettings();
    m_sweepRunning = true;
    SetSweepControlsEnabled(false);
    engine().clearStopRequest();
    m_station->post([plan = Sweep](SweepEngine &e) { e.runSweep(plan); });
}

void frmMain::cmdStop_Click() {
    if (m_sweepRunning)
        engine().requestStop();
}

void frmMain::cmdReset_Click() {
    if (m_sweepRunning)
        return; // the running sweep's points keep their places
    Sweep.ResetSweep();
    CurrentDataLeft();
    LoadGraphData();
}

void frmMain::SetSweepControlsEnabled(bool enabled) {
    // While a sweep runs its range and data set stay as they were when it started, so the
    // controls that would re-create or clear them wait until it ends.
    for (QWidget *w :
         std::initializer_list<QWidget *>{cmdRun, cmdReset, Text2, Text3, Combo1, Combo3})
        w->setEnabled(enabled);
}

void frmMain::SetText7Keyed(bool keyed) {
    Text7->setStyleSheet(
        keyed ? QStringLiteral("QLineEdit { background-color: rgb(255,128,128); color: black; }")
              : QStringLiteral("QLineEdit { background-color: rgb(255,255,255); color: black; }"));
}

void frmMain::SweepPointDone(int index, PointOutcome outcome, const MeterValues &values) {
    Sweep.StoreOutcome(index, outcome, values);
    RedrawChart(); // the chart grows point by point
}

void frmMain::SweepFinished(const SweepResult &result) {
    m_sweepRunning = false;
    m_lastSweep = result;
    if (m_closing)
        return;
    // A sweep that a failure ended keeps what it stored, without the end processing.
    if (result.ran && !result.failed) {
        if (ChkSign->isChecked())
            Sweep.SignPass();
        RedrawChart();
    }
    RecordSweep();
    UpdateChartOverlays(); // the sweep has ended: its marks go on the charts
    SetSweepControlsEnabled(true);
    emit sweepEnded(result);
}

} // namespace tarvo
