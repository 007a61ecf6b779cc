/*
 * Builds the window's four panes once and afterwards only lays them out, hides them or redraws
 * them. A change of chart count, parameter, plot options or overlays ends in rebuild(), which
 * configures a pane's chart from the shared data set and then lets the overlay applier draw on it.
 * While the window is closed that drawing is skipped, and showEvent() catches up. Changes of
 * layout, opening and closing are written through keepSettings(), which is told whether to record
 * the window as open. The data set is held by reference and must outlive the window.
 */
#include "tarvoplot/analysis/analysis_window.h"

#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/export/export_dialog.h"
#include "tarvoplot/analysis/analysis_pane.h"
#include "tarvoplot/charts/graph_view.h"
#include "tarvoplot/charts/parameter_list.h"
#include "tarvoplot/charts/smith_chart_view.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/shell/lamp_images.h"
#include "tarvoplot/sweep/sweep_csv.h"
#include "tarvoplot/sweep/sweep_touchstone.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvo {

namespace {
// Beside the main window on a 1280 pixel wide screen, with room for four charts.
constexpr QSize FirstSize(690, 900);
} // namespace

AnalysisWindow::AnalysisWindow(const SweepDataSet &data, QString settingsPath, QWidget *parent)
    : QWidget(parent, Qt::Window), m_data(data), m_settingsPath(std::move(settingsPath)),
      m_chartCountList(new QComboBox), m_exportAllButton(new QPushButton),
      m_splitter(new QSplitter(Qt::Vertical)), m_grid(new QGridLayout), m_sideArea(new QTabWidget) {
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(QStringLiteral("Analysis - Tarvo Plot"));
    setWindowIcon(ProgramIcon());

    m_chartCountList->setObjectName(QStringLiteral("analysisChartCount"));
    for (int count = 1; count <= AnalysisSettings::MaxCharts; ++count)
        m_chartCountList->addItem(QString::number(count));
    auto *countCaption = new QLabel(QStringLiteral("&Charts"));
    countCaption->setBuddy(m_chartCountList);
    m_exportAllButton->setObjectName(QStringLiteral("analysisExportAll"));
    m_exportAllButton->setText(QStringLiteral("Export all..."));
    m_exportAllButton->setEnabled(false);

    auto *toolRow = new QHBoxLayout;
    toolRow->addWidget(countCaption);
    toolRow->addWidget(m_chartCountList);
    toolRow->addStretch();
    toolRow->addWidget(m_exportAllButton);

    auto *gridHost = new QWidget;
    gridHost->setObjectName(QStringLiteral("analysisGrid"));
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(4);
    gridHost->setLayout(m_grid);
    m_sideArea->setObjectName(QStringLiteral("analysisSideArea"));
    m_sideArea->hide(); // until a panel is added
    // The lists scroll: a low side area leaves the charts their room on a 1024-line screen.
    m_sideArea->setMinimumHeight(110);
    m_splitter->setObjectName(QStringLiteral("analysisSplitter"));
    // Dragging the splitter cannot shrink the charts or the side area to nothing.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(gridHost);
    m_splitter->addWidget(m_sideArea);
    m_splitter->setStretchFactor(0, 3);
    m_splitter->setStretchFactor(1, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(toolRow);
    column->addWidget(m_splitter, 1);

    const AnalysisSettings stored =
        m_settingsPath.isEmpty() ? AnalysisSettings{} : LoadAnalysisSettings(m_settingsPath);
    // All four panes are made whatever the stored count, so a pane out of the grid keeps its
    // parameter and code that walks m_panes needs no null check.
    for (int i = 0; i < AnalysisSettings::MaxCharts; ++i) {
        auto *pane = new AnalysisPane(m_data, i + 1, gridHost);
        m_panes[size_t(i)] = pane;
        pane->setParameter(stored.parameters[size_t(i)]);
        pane->hide();
        // Connected after the stored parameter is set: keepSettings() reads all four panes, and
        // the later ones are still null during this loop.
        connect(pane, &AnalysisPane::parameterPicked, this, [this, pane] {
            if (isVisible())
                rebuild(*pane);
            keepSettings(isVisible());
            emit chartsChanged();
        });
        connect(pane, &AnalysisPane::exportRequested, this, &AnalysisWindow::exportChart);
    }
    // Set directly, not through setChartCount(), so that restoring neither saves the settings nor
    // emits chartsChanged().
    m_chartCount = stored.chartCount;
    m_chartCountList->setCurrentIndex(m_chartCount - 1);
    lay();
    // activated comes only from the user's choice, so setCurrentIndex() in setChartCount() does
    // not call back into it.
    connect(m_chartCountList, &QComboBox::activated, this,
            [this](int index) { setChartCount(index + 1); });
    connect(m_exportAllButton, &QPushButton::clicked, this, [this] {
        if (m_exportAll)
            m_exportAll();
    });

    // The first size stands if there is no stored geometry or it cannot be restored; in both cases
    // m_placeRestored stays false and placeBeside() may still move the window.
    resize(FirstSize);
    if (!stored.geometry.isEmpty())
        m_placeRestored = restoreGeometry(stored.geometry);
}

AnalysisWindow::~AnalysisWindow() = default;

void AnalysisWindow::setChartCount(int count) {
    count = std::clamp(count, 1, AnalysisSettings::MaxCharts);
    // Done before the early return, so the list shows the clamped count even when nothing changes:
    // 9 becomes 4, which is index 3.
    m_chartCountList->setCurrentIndex(count - 1);
    if (count == m_chartCount)
        return;
    // The count comes first, since lay(), refresh() and keepSettings() all read it.
    m_chartCount = count;
    lay();
    refresh();
    keepSettings(isVisible());
    emit chartsChanged();
}

int AnalysisWindow::paneParameter(int pane) const {
    if (pane < 0 || pane >= AnalysisSettings::MaxCharts)
        return -1;
    return m_panes[size_t(pane)]->parameter();
}

void AnalysisWindow::setPaneParameter(int pane, int parameterIndex) {
    // An unchanged parameter returns here as well, so it causes no redraw, no write and no
    // chartsChanged().
    if (pane < 0 || pane >= AnalysisSettings::MaxCharts || paneParameter(pane) == parameterIndex ||
        parameterIndex < 0 || parameterIndex >= ParameterNames().size())
        return;
    AnalysisPane &target = *m_panes[size_t(pane)];
    target.setParameter(parameterIndex);
    // A pane outside the grid only remembers its parameter; it is drawn by the refresh() that
    // follows when the chart count grows.
    if (isVisible() && pane < m_chartCount)
        rebuild(target);
    keepSettings(isVisible());
    emit chartsChanged();
}

// One chart spans the grid; two stand side by side; three and four fill two columns, the
// third of three taking the whole second row.
void AnalysisWindow::lay() {
    // Takes every pane out of its old cell first, so none keeps a place or span from the previous
    // count. The panes stay children of the grid's host.
    for (AnalysisPane *pane : m_panes)
        m_grid->removeWidget(pane);
    for (int i = 0; i < AnalysisSettings::MaxCharts; ++i) {
        AnalysisPane *pane = m_panes[size_t(i)];
        if (i >= m_chartCount) {
            pane->hide();
            continue;
        }
        // With three charts, pane 0 goes to row 0, column 0, pane 1 to row 0, column 1, and pane 2
        // to row 1, column 0 across both columns. A fourth would take row 1, column 1 and no pane
        // would span.
        const int row = m_chartCount <= 2 ? 0 : i / 2;
        const int column = m_chartCount == 1 ? 0 : i % 2;
        const int columnSpan = m_chartCount == 3 && i == 2 ? 2 : 1;
        m_grid->addWidget(pane, row, column, 1, columnSpan);
        pane->show();
    }
    m_grid->setRowStretch(0, 1);
    // The grid remembers the stretch of a row or column that has been emptied, so it is set back
    // to 0; otherwise the empty one would still take its share of the room.
    m_grid->setRowStretch(1, m_chartCount > 2 ? 1 : 0);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, m_chartCount > 1 ? 1 : 0);
}

void AnalysisWindow::setPlotOptions(bool spline, bool bestFit) {
    m_spline = spline;
    m_bestFit = bestFit;
    refresh();
}

void AnalysisWindow::setOverlayApplier(OverlayApplier apply) {
    m_applyOverlays = std::move(apply);
    refresh();
}

std::vector<std::pair<GraphWidget *, SmithChartWidget *>> AnalysisWindow::charts() const {
    std::vector<std::pair<GraphWidget *, SmithChartWidget *>> shown;
    // Goes by the chart count and not by isVisible(), so a closed window still lists the charts it
    // would show.
    for (int i = 0; i < m_chartCount; ++i)
        shown.emplace_back(m_panes[size_t(i)]->graph(), m_panes[size_t(i)]->smith());
    return shown;
}

std::vector<QWidget *> AnalysisWindow::visibleCharts() const {
    std::vector<QWidget *> shown;
    for (int i = 0; i < m_chartCount; ++i)
        shown.push_back(m_panes[size_t(i)]->visibleChart());
    return shown;
}

void AnalysisWindow::addSidePanel(const QString &title, QWidget *panel) {
    m_sideArea->addTab(panel, title);
    m_sideArea->show();
}

void AnalysisWindow::setExportAllHandler(std::function<void()> handler) {
    m_exportAll = std::move(handler);
    m_exportAllButton->setEnabled(bool(m_exportAll));
}

// Configures only the chart the parameter shows, though the applier is handed both. The applier
// must run last: ApplyGraphOverlays(), for one, sets the top of the SWR scale to fit the overlays,
// and configuring the graph afterwards could undo that.
void AnalysisWindow::rebuild(AnalysisPane &pane) {
    const int p = pane.parameter();
    if (pane.showsSmith())
        ConfigureSmithChart(*pane.smith(), m_data);
    else
        ConfigureGraph(*pane.graph(), m_data, p, m_spline, m_bestFit);
    if (m_applyOverlays)
        m_applyOverlays(*pane.graph(), *pane.smith(), p);
}

// A closed window draws nothing; it is brought up to date when it opens.
void AnalysisWindow::refresh() {
    if (!isVisible())
        return;
    for (int i = 0; i < m_chartCount; ++i)
        rebuild(*m_panes[size_t(i)]);
}

void AnalysisWindow::pointAdded(int element) {
    // Every chart is rebuilt whole: a new point can move a scale (the SWR graph's top) or the
    // Smith chart's end label, and a rebuild only records values until the chart is painted.
    Q_UNUSED(element);
    refresh();
}

void AnalysisWindow::undoZooms() {
    // Includes the hidden panes, so none returns with a zoom made on an earlier range.
    for (AnalysisPane *pane : m_panes)
        pane->undoZoom();
}

void AnalysisWindow::exportChart(QWidget *chart) {
    const SweepDataFiles files{[this] { return SweepCsv(m_data); },
                               [this] { return SweepTouchstone(m_data); }};
    ExportDialog dialog(chart, files, ProgramTitle, this);
    dialog.exec();
}

// Without a screen the window goes directly to the right of the main frame, unclamped.
void AnalysisWindow::placeBeside(const QWidget &main) {
    if (m_placeRestored)
        return;
    const QScreen *screen = main.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const QRect mainFrame = main.frameGeometry();
    QPoint at(mainFrame.right() + 1, mainFrame.top());
    if (room.isValid()) {
        // Decorations are not known before the window is shown; keep its client area in reach.
        const QSize frame = frameGeometry().size();
        // The limit is for the client area, so the height of the decorations comes off the room:
        // with 800 free and a frame 30 taller than its client area, 900 is cut to 770.
        resize(width(), std::min(height(), room.height() - (frame.height() - height())));
        // Pulls the window back over the main one if it would run off the right: in a room from 0
        // to 1279, a 700 wide frame starts at 579 at the latest. The inner max keeps the upper
        // bound from falling below the lower one, which std::clamp does not allow; a frame larger
        // than the room then starts at its left or top edge.
        at.setX(
            std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - frame.width())));
        at.setY(
            std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - frame.height())));
    }
    move(at);
}

AnalysisSettings AnalysisWindow::currentSettings() const {
    AnalysisSettings s;
    s.chartCount = m_chartCount;
    for (int i = 0; i < AnalysisSettings::MaxCharts; ++i)
        s.parameters[size_t(i)] = m_panes[size_t(i)]->parameter();
    s.geometry = saveGeometry();
    s.open = isVisible();
    return s;
}

// `open` replaces what isVisible() says, because closeEvent() runs while the window still counts
// as visible.
void AnalysisWindow::keepSettings(bool open) const {
    if (m_settingsPath.isEmpty())
        return;
    AnalysisSettings s = currentSettings();
    s.open = open;
    SaveAnalysisSettings(m_settingsPath, s);
}

void AnalysisWindow::closeForExit() {
    // Saved before close(), while isVisible() still tells whether the window was open. m_exiting
    // then stops closeEvent() from storing it as closed and from emitting closed().
    keepSettings(isVisible());
    m_exiting = true;
    close();
    m_exiting = false;
}

void AnalysisWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Qt already reports the window as visible here, so refresh() does not return early.
    refresh(); // what changed while it was closed
    keepSettings(true);
}

void AnalysisWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (m_exiting)
        return;
    keepSettings(false);
    emit closed();
}

} // namespace tarvo
