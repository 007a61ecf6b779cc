// What the charts show beyond the sweep's own curves: the readout under the pointer, the marks
// of a finished sweep (lowest SWR, the 2.0 crossings) and a saved sweep for comparison.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "tarvoplot/charts/chart_layers.h"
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

void frmMain::UpdateChartOverlays() {
    // The comparison is the one overlay. It is lent to the layers and taken back, so that a
    // long file is not copied on every point of a sweep.
    ChartLayers layers;
    if (Comparison)
        layers.overlays.push_back({std::move(*Comparison), OverlayColor(0)});
    ApplyChartOverlays(*PesgoLite1, *PepsoLite1, Sweep, layers, Combo2->currentIndex(),
                       !m_sweepRunning);
    if (Comparison)
        *Comparison = std::move(layers.overlays.front().sweep);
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
    PausePoll();
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Compare with"), QString(),
        QStringLiteral("Saved sweeps (*.csv *.s1p *.S1P *.ts *.TS);;All files (*)"));
    if (!path.isEmpty())
        LoadComparison(path);
    ResumePoll();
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
