#pragma once

#include "tarvoplot/analysis/analysis_settings.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QGridLayout;
class QPushButton;
class QSplitter;
class QTabWidget;

namespace tarvo {

class AnalysisPane;
class GraphWidget;
class SmithChartWidget;

// A window of its own beside the main one: the main window's sweep in a grid of one to four
// charts, each showing any entry of the Parameters list. It only reads the data set; the main
// window tells it when the data or the way they are drawn change, and it redraws the charts
// that are on screen.
class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    // Draws marks, overlays and markers on a pane's charts after they are configured.
    using OverlayApplier =
        std::function<void(GraphWidget &, SmithChartWidget &, int parameterIndex)>;

    // `settingsPath` is the analysis.ini the window restores from and keeps its layout in;
    // empty keeps nothing.
    AnalysisWindow(const SweepDataSet &data, QString settingsPath, QWidget *parent = nullptr);
    ~AnalysisWindow() override;

    int chartCount() const { return m_chartCount; }
    // 1: one chart; 2: side by side; 3 and 4: two columns. Out of range is clamped.
    void setChartCount(int count);
    int paneParameter(int pane) const;
    void setPaneParameter(int pane, int parameterIndex);

    // The main window's plotting options for the graphs.
    void setPlotOptions(bool spline, bool bestFit);
    void setOverlayApplier(OverlayApplier apply);
    // The charts of the panes on show, in pane order: each pane's graph and Smith chart, of
    // which its parameter shows one.
    std::vector<std::pair<GraphWidget *, SmithChartWidget *>> charts() const;
    // The chart each pane on show draws now, in pane order.
    std::vector<QWidget *> visibleCharts() const;
    // A panel under the charts, in a tab with the title.
    void addSidePanel(const QString &title, QWidget *panel);
    // What "Export all..." does; the button is disabled until there is a handler.
    void setExportAllHandler(std::function<void()> handler);

    // Redraws every chart on show from the data set.
    void refresh();
    // Element `element` (1-based) of the data set has been measured.
    void pointAdded(int element);
    // Every chart back to its whole view, as after a change of range.
    void undoZooms();

    // Puts a window that has no stored place to the right of `main`, on the same screen.
    void placeBeside(const QWidget &main);

    // The layout as it is now, the window's geometry and whether it is open included.
    AnalysisSettings currentSettings() const;
    // Closes the window as the program ends: it opens again at the next start if it was open.
    void closeForExit();

signals:
    // Panes were made or shown, or a pane's parameter changed.
    void chartsChanged();
    // The user closed the window.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void lay();
    void rebuild(AnalysisPane &pane);
    void exportChart(QWidget *chart);
    void keepSettings(bool open) const;

    const SweepDataSet &m_data;
    QString m_settingsPath;
    int m_chartCount = 0;
    bool m_spline = false;
    bool m_bestFit = false;
    bool m_exiting = false;
    bool m_placeRestored = false;
    OverlayApplier m_applyOverlays;
    std::function<void()> m_exportAll;
    std::array<AnalysisPane *, AnalysisSettings::MaxCharts> m_panes{};
    QComboBox *m_chartCountList;
    QPushButton *m_exportAllButton;
    QSplitter *m_splitter;
    QGridLayout *m_grid;
    // One tab per panel: side by side, the marker table and the sweep list would make the
    // window too wide to sit beside the main one on a 1280-pixel screen.
    QTabWidget *m_sideArea;
};

} // namespace tarvo
