// What the charts show beyond the sweep's own curves: the readout under the pointer, the marks
// of a finished sweep (lowest SWR, the 2.0 crossings) and a saved sweep for comparison.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "tarvoplot/charts/chart_layers.h"
#include "tarvoplot/charts/chart_overlays.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/readout_model.h"
#include "tarvoplot/compare/sweep_file.h"
#include "tarvoplot/history/sweep_file_open.h"
#include "tarvoplot/shell/frm_main.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace tarvo {

void frmMain::UpdateChartOverlays() {
    // The markers read the sweep as it is now; the earlier sweeps change only with the list.
    RefreshMarkerLayer();
    ApplySessionLayers(*PesgoLite1, *PepsoLite1, Combo2->currentIndex());
}

bool frmMain::LoadComparison(const QString &path) {
    QString message;
    std::optional<SweepRecord> record = CompareSweepFile(path, &message);
    if (!record) {
        ShowMessage(message);
        return false;
    }
    const ReferenceSweep drawn = ReferenceFromRecord(*record);
    const int id = History.add(std::move(*record));
    History.setShown(id, true);
    const double low = std::min(GraphXValue(Sweep, 0), GraphXValue(Sweep, Sweep.PointCount - 1));
    const double high = std::max(GraphXValue(Sweep, 0), GraphXValue(Sweep, Sweep.PointCount - 1));
    if (const auto note = OutsideRangeNote(drawn, low, high))
        ShowMessage(*note);
    return true;
}

void frmMain::mnuCompare_Click() {
    PausePoll();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Compare with"),
                                                      QString(), SweepFileFilters());
    if (!path.isEmpty())
        LoadComparison(path);
    ResumePoll();
}

void frmMain::mnuClearCompare_Click() {
    // Every sweep drawn under the current one goes; the list keeps them to show again.
    for (const SweepRecord &record : History.records())
        History.setShown(record.id, false);
}

void frmMain::ConnectCompareHandlers() {
    mnuClearCompare->setEnabled(false); // nothing drawn under the sweep yet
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
