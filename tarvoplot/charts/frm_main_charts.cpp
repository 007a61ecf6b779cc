// The chart views of the main window and what the user does on them: choosing the parameter,
// changing the range, the plotting options, flipping a point's sign, undoing a zoom, export.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/export/export_dialog.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/charts/smith_chart_view.h"
#include "tarvoplot/meter/numbers.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace tarvo {

namespace {
// Actions the chart controls take through PEactions.
constexpr int ResetImage = 2;
constexpr int LaunchExportDialog = 6;
constexpr int UndoZoom = 19;
} // namespace

void frmMain::LoadGraphData() {
    // The tarvo:: qualifier is needed: inside the class the bare name finds this member, which
    // takes no arguments.
    tarvo::LoadGraphData(*PesgoLite1, Sweep, Combo2->currentIndex());
    UpdateChartOverlays();
}

void frmMain::ConfigureGraph() {
    tarvo::ConfigureGraph(*PesgoLite1, Sweep, Combo2->currentIndex(), ChkSpline->isChecked(),
                          ChkBestFit->isChecked());
    // The overlays come after the rebuild because they are worked out from the same sweep and the
    // same Parameters index as the graph.
    UpdateChartOverlays();
}

void frmMain::ConfigureSmithChart() {
    tarvo::ConfigureSmithChart(*PepsoLite1, Sweep);
    UpdateChartOverlays();
}

void frmMain::ResetSmithImage() {
    PepsoLite1->setPEactions(ResetImage);
}

bool frmMain::SmithChartShown() const {
    return Combo2->currentIndex() == SmithParameterIndex;
}

QWidget *frmMain::VisibleChart() const {
    if (SmithChartShown())
        return PepsoLite1;
    return PesgoLite1;
}

// Rebuilds just the chart on show. The other one keeps its old contents until ShowChartOfParameter
// brings it forward and redraws it.
void frmMain::RedrawChart() {
    if (SmithChartShown())
        ConfigureSmithChart();
    else
        ConfigureGraph();
}

void frmMain::UndoChartZooms() {
    PesgoLite1->setPEactions(UndoZoom);
    PepsoLite1->setPEactions(UndoZoom);
}

void frmMain::ShowChartOfParameter() {
    // A zoom belongs to the values of the parameter it was made on: the next one starts whole.
    UndoChartZooms();
    PesgoLite1->setVisible(!SmithChartShown());
    PepsoLite1->setVisible(SmithChartShown());
    RedrawChart();
}

// Takes a new step from the list. The text is cut to its number and turned from kHz into MHz, the
// unit of the range: "50 kHz" gives 50 / 1000 = 0.05. The step has to be stored before the sweep
// is allocated and reset, and the charts are redrawn last so that they read the emptied sweep.
void frmMain::Combo1_Click() {
    StepText = Combo1->currentText();
    StepText.remove(QStringLiteral(" kHz"));
    Sweep.StepFreq = LeadingNumber(StepText) / 1000.0;
    Sweep.AllocateSweep();
    Sweep.ResetSweep();
    CurrentDataLeft();
    LoadGraphData();
    RedrawChart();
}

// Serves both range boxes: `member` refers to StartFreq or StopFreq inside Sweep, so writing it
// changes the range directly. textChanged fires at every keystroke, so a half-typed number is
// applied too and the sweep is reset for it. Polling stays paused from before the range changes
// until the chart is redrawn; an early return added here would have to resume it.
void frmMain::RangeBoxChanged(QLineEdit *box, double &member) {
    PausePoll();
    member = DoubleFromString(box->text());
    UndoChartZooms(); // the zoomed frequencies need not lie in the new range
    Sweep.AllocateSweep();
    Sweep.ResetSweep();
    CurrentDataLeft();
    RedrawChart();
    ResumePoll();
}

// Keeps spline and best fit from being on together. setChecked does not emit clicked, so the other
// box's handler is called by hand. The two handlers call each other, but the recursion ends at
// once: the other box is already cleared when the nested call tests the pair.
void frmMain::ChkSpline_Click() {
    // Clearing the other box is a change of that box too, and it rebuilds the graph as well.
    if (ChkSpline->isChecked() && ChkBestFit->isChecked()) {
        ChkBestFit->setChecked(false);
        ChkBestFit_Click();
    }
    ConfigureGraph();
}

void frmMain::ChkBestFit_Click() {
    if (ChkBestFit->isChecked() && ChkSpline->isChecked()) {
        ChkSpline->setChecked(false);
        ChkSpline_Click();
    }
    ConfigureGraph();
}

// `point` counts drawn points, not data set elements, so DrawnElement translates it: with elements
// 1 and 3 measured, point 1 is element 3. The flip comes before the rebuild, which reads the sweep
// again.
void frmMain::PesgoLite1_DataHotSpot(int subset, int point) {
    // Series 1 is the reactance (R+jX) or the phase (Z & Phase), whose sign the meter cannot tell.
    if (subset == 1)
        Sweep.FlipSign(DrawnElement(Sweep, point));
    CurrentDataEdited();
    ConfigureGraph();
}

void frmMain::PepsoLite1_DataHotSpot(int subset, int point) {
    // The Smith chart holds the whole sweep in series 0, with the reactance as its Y value, so the
    // sign is flipped there and not on series 1 as on the graph.
    if (subset == 0)
        Sweep.FlipSign(DrawnElement(Sweep, point));
    CurrentDataEdited();
    ConfigureSmithChart();
}

void frmMain::MnuSaveAs_Click() {
    PausePoll();
    if (SmithChartShown())
        PepsoLite1->setPEactions(LaunchExportDialog);
    else
        PesgoLite1->setPEactions(LaunchExportDialog);
    ResumePoll();
}

void frmMain::OpenExportDialog(QWidget *chart) {
    // The two functions build their text from Sweep when they are called, not here. They capture
    // `this` and live as long as the dialog, which exec() keeps open until the user closes it.
    const SweepDataFiles data{[this] { return SweepCsv(Sweep); },
                              [this] { return SweepTouchstone(Sweep); }};
    ExportDialog dialog(chart, data, ProgramTitle, this);
    dialog.exec();
}

void frmMain::mnuOpen_Click() {
    PausePoll();
    ResumePoll();
}

// To be called once, as a second call would connect the handlers twice. activated and clicked
// report the user's own actions only, while textChanged also fires when the program sets the text
// of a range box.
void frmMain::ConnectChartHandlers() {
    connect(Combo2, &QComboBox::activated, this, &frmMain::ShowChartOfParameter);
    connect(Combo1, &QComboBox::activated, this, &frmMain::Combo1_Click);
    connect(Text2, &QLineEdit::textChanged, this,
            [this] { RangeBoxChanged(Text2, Sweep.StartFreq); });
    connect(Text3, &QLineEdit::textChanged, this,
            [this] { RangeBoxChanged(Text3, Sweep.StopFreq); });
    connect(ChkSpline, &QCheckBox::clicked, this, &frmMain::ChkSpline_Click);
    connect(ChkBestFit, &QCheckBox::clicked, this, &frmMain::ChkBestFit_Click);
    connect(PesgoLite1, &GraphWidget::dataHotSpot, this, &frmMain::PesgoLite1_DataHotSpot);
    connect(PepsoLite1, &SmithChartWidget::dataHotSpot, this, &frmMain::PepsoLite1_DataHotSpot);
    // A right click undoes the zoom of the chart it lands on; UndoChartZooms is the one that
    // treats both.
    connect(PesgoLite1, &GraphWidget::mouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            PesgoLite1->setPEactions(UndoZoom);
    });
    connect(PepsoLite1, &SmithChartWidget::mouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            PepsoLite1->setPEactions(UndoZoom);
    });
    connect(PesgoLite1, &GraphWidget::exportRequested, this,
            [this] { OpenExportDialog(PesgoLite1); });
    connect(PepsoLite1, &SmithChartWidget::exportRequested, this,
            [this] { OpenExportDialog(PepsoLite1); });
    connect(MnuSaveAs, &QAction::triggered, this, &frmMain::MnuSaveAs_Click);
    connect(mnuOpen, &QAction::triggered, this, &frmMain::mnuOpen_Click);
    ConnectCompareHandlers();
}

} // namespace tarvo
