// What the charts show beyond the sweep's own curves: the readout under the pointer, the marks
// of a finished sweep (lowest SWR, the 2.0 crossings) and a saved sweep for comparison.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "tarvoplot/charts/chart_overlays.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/readout_model.h"
#include "tarvoplot/compare/sweep_file.h"
#include "tarvoplot/shell/frm_main.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

// The largest SWR of the comparison over the frequencies the sweep covers.
double ReferenceMaxSwr(const ReferenceSweep &reference, const SweepDataSet &data) {
    const double lo = GraphXValue(data, 0);
    const double hi = GraphXValue(data, data.PointCount - 1);
    double top = 0;
    for (const ReferencePoint &p : reference.points)
        if (p.mhz >= lo && p.mhz <= hi && std::isfinite(p.swr))
            top = std::max(top, p.swr);
    return top;
}

} // namespace

void frmMain::UpdateChartOverlays() {
    const int p = Combo2->currentIndex();
    // Marks belong to a finished sweep; while one runs, its lowest point may still come.
    const std::vector<SwrReading> readings =
        m_sweepRunning ? std::vector<SwrReading>{} : SweepReadings(Sweep);
    const auto summary = SummariseSwr(readings);
    const std::vector<ZeroReactance> zeros = FindZeroReactance(readings);
    PesgoLite1->setChartMarks(summary ? GraphMarks(*summary, Sweep, p, zeros)
                                      : std::vector<ChartMark>{});
    PepsoLite1->setChartMarks(summary ? SmithMarks(*summary, Sweep, zeros)
                                      : std::vector<ChartMark>{});

    PesgoLite1->setReferenceTraces(Comparison ? GraphReferenceTraces(*Comparison, p)
                                              : std::vector<ReferenceTrace>{});
    PepsoLite1->setReferenceTraces(Comparison ? SmithReferenceTraces(*Comparison)
                                              : std::vector<ReferenceTrace>{});
    if (Comparison && p == SwrParameterIndex) {
        // The fixed SWR scale takes the comparison's worst point too, so neither is cut off.
        PesgoLite1->setWorkingAxis(0);
        PesgoLite1->setManualMaxY(
            SwrScaleTop(std::max(Sweep.MaxSwr, ReferenceMaxSwr(*Comparison, Sweep))));
    }
}

bool frmMain::LoadComparison(const QString &path) {
    QString message;
    std::optional<ReferenceSweep> loaded = LoadReferenceSweep(path, &message);
    if (!loaded) {
        ShowMessage(message);
        return false;
    }
    Comparison = std::move(loaded);
    mnuClearCompare->setEnabled(true);
    RedrawChart();
    const double low = std::min(GraphXValue(Sweep, 0), GraphXValue(Sweep, Sweep.PointCount - 1));
    const double high = std::max(GraphXValue(Sweep, 0), GraphXValue(Sweep, Sweep.PointCount - 1));
    if (const auto note = OutsideRangeNote(*Comparison, low, high))
        ShowMessage(*note);
    return true;
}

void frmMain::mnuCompare_Click() {
    Timer1->stop();
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Compare with"), QString(),
        QStringLiteral("Saved sweeps (*.csv *.s1p *.S1P *.ts *.TS);;All files (*)"));
    if (!path.isEmpty())
        LoadComparison(path);
    Timer1->start();
}

void frmMain::mnuClearCompare_Click() {
    Comparison.reset();
    mnuClearCompare->setEnabled(false);
    RedrawChart();
}

void frmMain::ConnectCompareHandlers() {
    mnuClearCompare->setEnabled(Comparison.has_value());
    connect(mnuCompare, &QAction::triggered, this, &frmMain::mnuCompare_Click);
    connect(mnuClearCompare, &QAction::triggered, this, &frmMain::mnuClearCompare_Click);
    PesgoLite1->setReadoutSource([this](int, int point) {
        return IsGraphParameter(Combo2->currentIndex()) ? PointReadoutText(Sweep, point)
                                                        : QString();
    });
    PepsoLite1->setReadoutSource([this](int subset, int point) {
        return subset == 0 ? PointReadoutText(Sweep, point) : QString();
    });
}

} // namespace tarvo
