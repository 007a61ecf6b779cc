// The sweep engine: Run, Stop and the point cycle shared by every control path.
#include "tarvoplot/meter/format_pattern.h"
#include "tarvoplot/rig/control_paths.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/rig_path.h"
#include "tarvoplot/sweep/sweep_clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tarvo {

void frmMain::cmdRun_Click() {
    // One sweep at a time: a Run pressed during a sample wait is not a second, nested sweep.
    if (m_sweepRunning)
        return;
    Sweep.ResetSweep();
    m_pointsWithReading = 0;
    LoadGraphData();
    ResetSmithImage();
    Timer1->stop();
    if (auto path = MakeRigPath(Combo6->currentText(), *this))
        RunSweep(*path);
    if (!m_closing)
        Timer1->start();
}

void frmMain::cmdStop_Click() {
    if (m_sweepRunning)
        m_stopRequested = true;
}

void frmMain::cmdReset_Click() {
    Sweep.ResetSweep();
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
    // Key, dwell and unkey block the thread, so no paint event would come before the colour
    // changes back: draw it now, or the operator never sees that the carrier is on.
    if (Text7->isVisible())
        Text7->repaint();
}

void frmMain::UnkeyIfKeyed() {
    if (!m_keyMayBeOn || !m_activePath)
        return;
    m_keyMayBeOn = false; // one attempt: a path that cannot unkey now will not later either
    m_activePath->Unkey();
    SetText7Keyed(false);
}

void frmMain::SampleWait(int seconds) {
    SweepClock &c = clock();
    const qint64 end = c.wholeSeconds() + seconds;
    while (c.wholeSeconds() < end && !m_closing)
        c.processEventsUntilNextSecond();
}

void frmMain::RedrawChart() {
    if (Combo2->currentIndex() == 5)
        ConfigureSmithChart();
    else
        ConfigureGraph();
}

void frmMain::RunSweep(RigPath &path) {
    m_sweepRunning = true;
    m_stopRequested = false;
    m_activePath = &path;
    m_keyMayBeOn = false;
    SetSweepControlsEnabled(false);
    struct Finally {
        frmMain *w;
        ~Finally() {
            w->UnkeyIfKeyed(); // whatever way the sweep left, the carrier is off
            w->m_activePath = nullptr;
            w->m_sweepRunning = false;
            if (!w->m_closing)
                w->SetSweepControlsEnabled(true);
        }
    } finally{this};

    if (!path.Prepare())
        return;
    const PathTimings t = path.timings();
    // On the paths where a failed step ends the sweep: the carrier off first, then the message
    // (the box waits for OK, and the station must not wait keyed with it).
    auto failed = [&](bool ok) {
        if (ok || !path.failureEndsSweep())
            return false;
        UnkeyIfKeyed();
        SetText7Keyed(false);
        ShowMessage(path.failureMessage());
        return true;
    };

    Sweep.MaxSwr = 0;
    const int n = Sweep.PointCount;
    for (Sweep.SweepIndex = 1; Sweep.SweepIndex <= n; ++Sweep.SweepIndex) {
        const int i = Sweep.SweepIndex;
        const double f = Sweep.TunedFrequency(i, ChkEdge->isChecked());
        if (failed(path.SetFreqMode(f)))
            return;
        Text7->setText(FormatPattern(f, QStringLiteral("##.000")));

        SampleWait(Combo5->currentIndex() + t.sampleWaitExtra);
        if (m_closing)
            return; // the window closed while we waited: send nothing more

        SetText7Keyed(true);
        if (t.pauseBeforeKeyMs > 0)
            clock().sleep(t.pauseBeforeKeyMs);
        m_keyMayBeOn = true; // from here the command may reach the radio, failed or not
        const bool keyed = path.Transmit();
        if (failed(keyed))
            return;
        clock().sleep(t.dwellMs);
        ReadMeter();
        const bool reading = !Meter.LastReply.isEmpty();
        if (keyed) {
            const bool unkeyed = path.Receive();
            if (unkeyed)
                m_keyMayBeOn = false;
            else if (failed(unkeyed))
                return;
        }
        // A failed key or unkey on a path that goes on: the safe unkey, never a second toggle.
        UnkeyIfKeyed();
        if (t.pauseAfterUnkeyMs > 0)
            clock().sleep(t.pauseAfterUnkeyMs);
        SetText7Keyed(false);

        Sweep.StorePoint(Meter);
        if (reading)
            ++m_pointsWithReading;
        RedrawChart();
        if (m_stopRequested)
            break;
    }
    if (ChkSign->isChecked())
        Sweep.SignPass();
    RedrawChart();
    path.Finish();
}

} // namespace tarvo
