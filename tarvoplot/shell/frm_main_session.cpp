// The session seen from the main window: every sweep it measured or opened, the ones drawn
// under the current sweep, the current data itself, and the markers every chart shares.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/export/chart_grid_export.h"
#include "tarvoplot/analysis/analysis_window.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/compare/sweep_file.h"
#include "tarvoplot/history/sweep_file_open.h"
#include "tarvoplot/history/sweep_file_save.h"
#include "tarvoplot/history/sweep_history_widget.h"
#include "tarvoplot/markers/marker_table_widget.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/sweep/sweep_number_text.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace tarvo {

// Qt splits this string at each ";;" into one choice of the file dialog; the last one lets a file
// of any other extension be picked.
QString SweepFileFilters() {
    return QStringLiteral("Saved sweeps (*.csv *.s1p *.S1P *.ts *.TS);;All files (*)");
}

// Builds the list afresh from the history, so it has to run again after a sweep is added, shown,
// hidden or made current. It draws nothing itself: HistoryChanged redraws afterwards.
void frmMain::RebuildOverlayLayer() {
    m_layers.overlays.clear();
    bool anyShown = false;
    for (const SweepRecord &record : History.records()) {
        if (!History.isShown(record.id))
            continue;
        // Set before the current sweep is skipped, so the clear action stays enabled even when the
        // current sweep is the only one shown and the overlay list ends up empty.
        anyShown = true;
        // The current data is drawn as the sweep itself, not again beneath it.
        if (record.id == History.currentId())
            continue;
        // The colour comes from the record's own slot, not from its place in this list, so
        // skipping a record above does not recolour the ones after it.
        m_layers.overlays.push_back(
            {ReferenceFromRecord(record), OverlayColor(History.colorSlot(record.id))});
    }
    mnuClearCompare->setEnabled(anyShown);
}

// The readings depend on both Markers and Sweep, so a change of either makes them stale until this
// runs again. The table is null until AddSessionPanels has built it.
void frmMain::RefreshMarkerLayer() {
    m_layers.markers = UserMarkersFor(Markers, Sweep);
    if (m_markerTable)
        m_markerTable->showReadings(Markers, Sweep);
}

void frmMain::ApplySessionLayers(GraphWidget &graph, SmithChartWidget &smith, int parameterIndex) {
    ApplyChartOverlays(graph, smith, Sweep, m_layers, parameterIndex, !m_sweepRunning);
}

// The overlays are rebuilt first because the redraws that follow take them from m_layers; the
// other way round the charts would show the previous list.
void frmMain::HistoryChanged() {
    RebuildOverlayLayer();
    RedrawChart();
    RefreshAnalysis();
}

void frmMain::MarkersChanged() {
    RefreshMarkerLayer();
    // Markers move without rebuilding a chart: a drag keeps every zoom as it is.
    PesgoLite1->setUserMarkers(m_layers.markers);
    PepsoLite1->setUserMarkers(m_layers.markers);
    if (m_analysis)
        for (const auto &[graph, smith] : m_analysis->charts()) {
            graph->setUserMarkers(m_layers.markers);
            smith->setUserMarkers(m_layers.markers);
        }
}

void frmMain::PlaceMarker(double mhz) {
    // add() gives no id when the marker cannot be placed; the markers and the charts then stay as
    // they were, and a tooltip at the mouse says why.
    const std::optional<int> id = Markers.add(mhz);
    if (!id) {
        QToolTip::showText(QCursor::pos(),
                           QStringLiteral("Six markers are placed: remove one first (Delete)."));
        return;
    }
    // Selected before the refresh, so one pass shows the new marker and its selection together.
    Markers.select(*id);
    MarkersChanged();
}

void frmMain::MoveMarker(int id, double mhz) {
    if (Markers.move(id, mhz))
        MarkersChanged();
}

void frmMain::SelectMarker(int id) {
    // Selecting the selected marker again ends here. Without this, a widget that reports its
    // selection while it is being refreshed would call back in endlessly.
    if (Markers.selected() == id)
        return;
    Markers.select(id);
    MarkersChanged();
}

void frmMain::RemoveMarker(int id) {
    if (Markers.remove(id))
        MarkersChanged();
}

void frmMain::ConnectMarkerSignals(GraphWidget *graph, SmithChartWidget *smith) {
    // Unique: the Analysis window hands over the same charts again after every change of layout.
    const auto unique = Qt::UniqueConnection;
    // Qt can recognise a duplicate connection only for pointers to member functions, so these
    // slots cannot be turned into lambdas while the unique flag is relied on.
    connect(graph, &GraphWidget::markerPlaceRequested, this, &frmMain::PlaceMarker, unique);
    connect(graph, &GraphWidget::markerMoveRequested, this, &frmMain::MoveMarker, unique);
    connect(graph, &GraphWidget::markerSelected, this, &frmMain::SelectMarker, unique);
    connect(graph, &GraphWidget::markerDeleteRequested, this, &frmMain::RemoveMarker, unique);
    connect(smith, &SmithChartWidget::markerPlaceRequested, this, &frmMain::PlaceMarker, unique);
    connect(smith, &SmithChartWidget::markerMoveRequested, this, &frmMain::MoveMarker, unique);
    connect(smith, &SmithChartWidget::markerSelected, this, &frmMain::SelectMarker, unique);
    connect(smith, &SmithChartWidget::markerDeleteRequested, this, &frmMain::RemoveMarker, unique);
    // The Smith chart's points are the measured ones, in order.
    smith->setPointFrequencySource([this](int subset, int point) {
        // Only subset 0 is looked up in the sweep. Any other subset, or a point without an
        // element, gives 0 and so NaN: no frequency. Sweep is read at the time of the call, so a
        // new sweep needs no new function.
        const int element = subset == 0 ? DrawnElement(Sweep, point) : 0;
        return element > 0 ? Sweep.PointFrequency(element) : std::nan("");
    });
}

// Files the finished data in the history as the current record. A sweep with no measured point
// leaves no record.
void frmMain::RecordSweep() {
    if (Sweep.MeasuredPointCount() == 0)
        return;
    SweepRecord record;
    record.taken = QDateTime::currentDateTimeUtc();
    record.controlPath = Combo6->currentText();
    record.data = Sweep;
    History.addCurrent(std::move(record));
}

// Passes a change of Sweep on to its record. Id 0 means that the data on screen belongs to no
// record, so there is nothing to update.
void frmMain::CurrentDataEdited() {
    if (History.currentId() != 0)
        History.setData(History.currentId(), Sweep);
}

// Cuts the tie between Sweep and its record without touching either. If the id stayed set,
// CurrentDataEdited would write the next sweep's data over the old record. The overlays are
// rebuilt because the record just left, if shown, now counts as one of them.
void frmMain::CurrentDataLeft() {
    if (History.currentId() == 0)
        return;
    History.setCurrentId(0);
    RebuildOverlayLayer();
}

// Replaces the data on screen with a record's. It returns false, with nothing changed, for an
// unknown id, during a running sweep and for a trace-only record.
bool frmMain::MakeCurrent(int id) {
    const SweepRecord *record = History.find(id);
    if (!record)
        return false;
    if (m_sweepRunning) {
        ShowMessage(QStringLiteral("A sweep is running: stop it before showing another one."));
        return false;
    }
    if (record->isTraceOnly()) {
        ShowMessage(QStringLiteral("%1 is drawn under sweeps only: its points lie on no even "
                                   "grid of at most 500 points.")
                        .arg(record->name));
        return false;
    }
    // Copied before the id is set below: that step sets off the redraw, which must already find
    // the new data in Sweep.
    Sweep = record->data;
    {
        // The range boxes show the sweep's range without starting a new, empty data set.
        const QSignalBlocker start(Text2), stop(Text3), step(Combo1);
        // As typed: to the hertz, no trailing zeros.
        for (auto [box, mhz] : {std::pair{Text2, Sweep.StartFreq}, {Text3, Sweep.StopFreq}})
            box->setText(QString::fromLatin1(ShortestNumberText(std::round(mhz * 1e6) / 1e6)));
        // The step is held in MHz and listed in kHz. Rounding to whole hertz removes
        // floating-point noise that would spoil the text match: 0.0125 becomes 12500, then 12.5,
        // and "12.5 kHz" is looked up.
        const int stepIndex =
            Combo1->findText(QStringLiteral("%1 kHz").arg(std::round(Sweep.StepFreq * 1e6) / 1e3));
        // A step that is not in the list gives -1; the box and StepText then keep their former
        // values.
        if (stepIndex >= 0) {
            Combo1->setCurrentIndex(stepIndex);
            // The box's signals are blocked here, so no slot can pick up the new choice and
            // StepText is set by hand: "12.5 kHz" leaves "12.5".
            StepText = Combo1->currentText().remove(QStringLiteral(" kHz"));
        }
    }
    // The zoomed frequencies need not lie in this sweep's range.
    UndoChartZooms();
    if (m_analysis)
        m_analysis->undoZooms();
    // Made current, the list changes and every chart is redrawn with it; already current, the
    // record's data came back all the same.
    if (History.currentId() != id)
        History.setCurrentId(id);
    else
        HistoryChanged();
    return true;
}

// True means that the file was read and added to the history, even if MakeCurrent then refused to
// show it. The message carries the error when there is no record, and remarks on the file when
// there is one.
bool frmMain::OpenSweep(const QString &path) {
    QString message;
    std::optional<SweepRecord> record = OpenSweepFile(path, &message);
    if (!record) {
        ShowMessage(message);
        return false;
    }
    const int id = History.add(std::move(*record));
    MakeCurrent(id);
    if (!message.isEmpty())
        ShowMessage(message); // header lines it passed over: the points are all there
    return true;
}

bool frmMain::SaveSweep(int id, const QString &path) {
    // An unknown or trace-only record is turned away before the path is touched.
    const SweepRecord *record = History.find(id);
    if (!record || record->isTraceOnly())
        return false;
    QString error;
    if (!SaveSweepFile(path, *record, &error)) {
        ShowMessage(error);
        return false;
    }
    return true;
}

void frmMain::SaveSweepDialog(int id) {
    const SweepRecord *record = History.find(id);
    if (!record) {
        ShowMessage(QStringLiteral("There is no sweep to save yet: run one or open one first."));
        return;
    }
    // No return lies between here and ResumePoll, so cancelling either dialog still resumes
    // polling. Keep it so when adding a step.
    PausePoll();
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save sweep"), record->name,
        QStringLiteral("Sweep CSV (*.csv);;Touchstone one-port (*.s1p)"));
    if (!path.isEmpty()) {
        bool ok = false;
        const QString note = QInputDialog::getMultiLineText(
            this, QStringLiteral("Save sweep"),
            QStringLiteral("A note kept in the file (antenna, feed line, weather...):"),
            record->note, &ok);
        // Cancelling the note drops the whole save. An empty note accepted with OK is stored like
        // any other.
        if (ok) {
            // The note goes into the history first, because SaveSweep looks the record up again by
            // id and writes what it finds there. It stays in the session even if the write fails.
            History.setNote(id, note);
            SaveSweep(id, path);
        }
    }
    ResumePoll();
}

void frmMain::mnuSaveSweep_Click() {
    SaveSweepDialog(History.currentId());
}

void frmMain::mnuOpenSweep_Click() {
    PausePoll();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open sweep"), QString(),
                                                      SweepFileFilters());
    if (!path.isEmpty())
        OpenSweep(path);
    ResumePoll();
}

void frmMain::ExportAllCharts() {
    if (!m_analysis)
        return;
    const std::vector<QWidget *> charts = m_analysis->visibleCharts();
    PausePoll();
    const QString path = QFileDialog::getSaveFileName(
        m_analysis.get(), QStringLiteral("Export all"), QString(),
        QStringLiteral("PNG picture (*.png);;SVG drawing (*.svg);;PDF, a page per chart (*.pdf)"));
    if (!path.isEmpty()) {
        QString error;
        if (!SaveChartGrid(charts, charts.size() > 1 ? 2 : 1, path, &error))
            ShowMessage(error);
    }
    ResumePoll();
}

// Fills the Analysis window's side with the marker table and the sweep list, and ties both to the
// slots that the menus and charts use.
void frmMain::AddSessionPanels(AnalysisWindow &window) {
    m_markerTable = new MarkerTableWidget;
    connect(m_markerTable, &MarkerTableWidget::addRequested, this, &frmMain::PlaceMarker);
    connect(m_markerTable, &MarkerTableWidget::removeRequested, this, &frmMain::RemoveMarker);
    connect(m_markerTable, &MarkerTableWidget::selected, this, &frmMain::SelectMarker);
    window.addSidePanel(QStringLiteral("Markers"), m_markerTable);

    m_historyList = new SweepHistoryWidget(History, OverlayColor);
    // MakeCurrent's result is dropped here, as Qt ignores what a slot returns; the refusals it
    // explains have already shown their message.
    connect(m_historyList, &SweepHistoryWidget::makeCurrentRequested, this, &frmMain::MakeCurrent);
    connect(m_historyList, &SweepHistoryWidget::saveRequested, this, &frmMain::SaveSweepDialog);
    connect(m_historyList, &SweepHistoryWidget::openRequested, this, &frmMain::mnuOpenSweep_Click);
    connect(m_historyList, &SweepHistoryWidget::compareRequested, this, &frmMain::mnuCompare_Click);
    window.addSidePanel(QStringLiteral("Sweeps of this session"), m_historyList);

    window.setExportAllHandler([this] { ExportAllCharts(); });
    // Later charts are reached through m_analysis, which must be set by the time this signal
    // comes. The charts already there are wired below through the window passed in.
    connect(&window, &AnalysisWindow::chartsChanged, this, [this] {
        for (const auto &[graph, smith] : m_analysis->charts())
            ConnectMarkerSignals(graph, smith);
    });
    for (const auto &[graph, smith] : window.charts())
        ConnectMarkerSignals(graph, smith);
    // Fills the new table at once; otherwise it would stay empty until a marker next changed.
    RefreshMarkerLayer();
}

// Meant to run once: apart from the marker signals these connections are not unique, and a second
// call would make each handler run twice.
void frmMain::ConnectSessionHandlers() {
    connect(&History, &SweepHistory::changed, this, &frmMain::HistoryChanged);
    connect(mnuSaveSweep, &QAction::triggered, this, &frmMain::mnuSaveSweep_Click);
    connect(mnuOpenSweep, &QAction::triggered, this, &frmMain::mnuOpenSweep_Click);
    ConnectMarkerSignals(PesgoLite1, PepsoLite1);
    // A new sweep leaves the data of the one on record behind (as a new range, step or Reset
    // do where they empty the data set).
    connect(&engine(), &SweepEngine::sweepStarted, this, &frmMain::CurrentDataLeft);
}

} // namespace tarvo
