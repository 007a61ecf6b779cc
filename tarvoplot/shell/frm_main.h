#pragma once

#include "tarvoplot/charts/chart_layers.h"
#include "tarvoplot/compare/reference_sweep.h"
#include "tarvoplot/history/sweep_history.h"
#include "tarvoplot/markers/marker_set.h"
#include "tarvoplot/meter/meter_values.h"
#include "tarvoplot/shell/settings_file.h"
#include "tarvoplot/sweep/station_settings.h"
#include "tarvoplot/sweep/sweep_data_set.h"
#include "tarvoplot/sweep/sweep_engine.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tarvo {

class AnalysisWindow;
class MarkerTableWidget;
class SweepHistoryWidget;
class EngineThread;
class GraphWidget;
class SweepClock;
class SmithChartWidget;

// The file types the open dialogs offer for saved sweeps.
QString SweepFileFilters();

// Caption of every message box the program shows.
inline const QString ProgramTitle = QStringLiteral("Tarvo_Plot");
// The text an editable list shows at first start, kept on the box for a restored "nothing
// selected".
inline constexpr char InitialTextProperty[] = "initialText";

// Where the window keeps its files and how it tells time; tests swap the clock.
struct ShellEnvironment {
    QString configDir;                 // holds config.ini and the port map folder ports/
    std::shared_ptr<SweepClock> clock; // the wall clock when empty
};

// The one window of the program. It owns the controls, the meter values it shows and the sweep
// data set it draws; the sweep engine, on a thread of its own, owns the meter port, the control
// paths and the point cycle, and reports to the window by signals. The window never waits for
// a device. Its procedures are grouped by subsystem over several source files:
//   shell/frm_main_controls.cpp   the controls, lists and menus
//   shell/frm_main_lifecycle.cpp  start-up, window modes, help, about, closing
//   shell/frm_main_settings.cpp   reading, applying and writing config.ini
//   meter/frm_main_meter.cpp      the wattmeter link and the live readouts
//   charts/frm_main_charts.cpp    the chart views and their handlers
//   charts/frm_main_compare.cpp   the readout, the sweep's marks and the comparison sweep
//   shell/frm_main_analysis.cpp   the Analysis window: opening it and keeping it up to date
//   shell/frm_main_session.cpp    the session's sweeps, the current data and the markers
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(ShellEnvironment environment, QWidget *parent = nullptr);
    ~frmMain() override;

    QString configFilePath() const;
    // The folder of config.ini and of the port map ports/.
    QString configDir() const { return m_env.configDir; }

    // Start-up: settings, sweep range, chart, meter port, poll timer. The meter port opens on
    // the engine's thread; start-up finishes when it has (meterPortOpened).
    void StartUp();
    // Start-up's first steps: read config.ini and apply what it holds to the controls.
    void RestoreSettings();
    void SaveSettings();
    // Asks the engine for one meter reading now; the readouts follow when it is done.
    void ReadMeter();
    void OpenMeterPort();
    // The engine of this window, and the station settings its controls hold now.
    SweepEngine &engine() const;
    // The meter poll held while a dialog is open, and let go again.
    void PausePoll();
    void ResumePoll();
    StationSettings CurrentStationSettings() const;

    // Window modes and the Help menu.
    void mnuNormal_Click();
    void mnuDiag_Click();
    void mnuIndex_Click();
    void mnuAbout_Click();

    // The sweep: Run, Stop and the point cycle over one control path.
    void cmdRun_Click();
    void cmdStop_Click();
    void cmdReset_Click();
    bool sweepRunning() const { return m_sweepRunning; }
    // How the last sweep ended.
    const SweepResult &lastSweep() const { return m_lastSweep; }

    // Charts (Graph or Smith) of the current data set.
    // True while the Parameters list shows "Smith": the Smith chart is the visible chart.
    bool SmithChartShown() const;
    // The chart the Parameters list shows: PepsoLite1 for "Smith", PesgoLite1 otherwise.
    QWidget *VisibleChart() const;
    // The chart of the current parameter, rebuilt.
    void RedrawChart();
    void LoadGraphData();
    void ConfigureGraph();
    void ConfigureSmithChart();
    void ShowChartOfParameter();

    // What the user does on the charts and the range controls.
    void Combo1_Click();
    void ChkSpline_Click();
    void ChkBestFit_Click();
    void PesgoLite1_DataHotSpot(int subset, int point);
    void PepsoLite1_DataHotSpot(int subset, int point);
    void MnuSaveAs_Click();
    void mnuOpen_Click();

    // A saved sweep drawn under the live one; it stays through Run, Reset and parameter changes.
    void mnuCompare_Click();
    // Hides every sweep drawn under the current one; the list keeps them.
    void mnuClearCompare_Click();
    // Adds the file to the session's sweeps and draws it under the current one; a file that is
    // no sweep gets one message and changes nothing. True when it was loaded.
    bool LoadComparison(const QString &path);
    // The marks of a finished sweep, the sweeps drawn beneath it and the markers, on both charts.
    void UpdateChartOverlays();

    // The session's sweeps. Every sweep that measured a point is recorded when it ends and
    // becomes the current data; an opened file too.
    bool MakeCurrent(int id);
    // Opens a saved sweep as the current data; a file off our grid gets one message.
    bool OpenSweep(const QString &path);
    // Writes a recorded sweep with its header; a failure is told and leaves any old file.
    bool SaveSweep(int id, const QString &path);
    void mnuSaveSweep_Click();
    void mnuOpenSweep_Click();
    // The markers every chart shares, placed, moved, picked and removed by any chart or the table.
    void PlaceMarker(double mhz);
    void MoveMarker(int id, double mhz);
    void SelectMarker(int id);
    void RemoveMarker(int id);

    // View, Analysis: opens or closes the Analysis window, which shows this window's sweep.
    void ShowAnalysisWindow(bool show);
    // The Analysis window, once it has been opened; null before.
    AnalysisWindow *analysisWindow() const { return m_analysis.get(); }

    // Outer height in twips (the decorated frame, as the settings file stores it).
    double outerHeightTwips() const;
    void setOuterHeightTwips(double twips);

    // --- State owned by the window ---
    MeterValues Meter; // the last accepted reading, as the readouts show it
    SweepDataSet Sweep;
    SettingValues SettingValuesSlots;
    int16_t LineCount = 0;
    int MeterPortNumber = 1;
    bool MeterPortOpen = false; // as the engine last reported it
    QString StepText;           // the Step list's text without " kHz"
    // The radio of the "Hamlib" path: Hamlib's model number and its port (a port-map name such
    // as "Com02", a device path, or host:port for rigctld). Its speed is Combo7's.
    int HamlibRig = DefaultHamlibRig;
    QString HamlibPort = DefaultHamlibPort;
    // Every sweep of the session, and the markers.
    SweepHistory History;
    MarkerSet Markers;

    // --- Controls, named as the program has always named them ---
    GraphWidget *PesgoLite1 = nullptr;
    SmithChartWidget *PepsoLite1 = nullptr;

    QLabel *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr;
    QLineEdit *Text2 = nullptr, *Text3 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QPushButton *cmdRun = nullptr, *cmdReset = nullptr, *cmdStop = nullptr;
    QCheckBox *ChkSign = nullptr, *ChkSpline = nullptr, *ChkBestFit = nullptr;

    QLineEdit *Text7 = nullptr, *Text4 = nullptr, *Text5 = nullptr, *Text6 = nullptr;
    QLineEdit *Text15 = nullptr, *Text16 = nullptr, *Text1 = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label13 = nullptr, *Label17 = nullptr;
    QLabel *Label18 = nullptr, *Label2 = nullptr;

    QComboBox *Combo3 = nullptr, *Combo5 = nullptr, *Combo4 = nullptr, *Combo6 = nullptr;
    QComboBox *Combo8 = nullptr, *Combo7 = nullptr;
    QLabel *Label1 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label14 = nullptr;
    QLabel *Label9 = nullptr, *Label16 = nullptr, *Label15 = nullptr, *Label31 = nullptr;
    QLabel *Label8 = nullptr;
    QFrame *Shape1 = nullptr;
    QCheckBox *ChkEdge = nullptr, *chkVersion = nullptr;
    QLineEdit *Text8 = nullptr;
    QLabel *Picture5 = nullptr;   // green lamp: the last reading was accepted
    QLabel *Picture2_0 = nullptr; // red lamp beneath it, named "Picture2(0)"

    QAction *mnuOpen = nullptr, *MnuSaveAs = nullptr, *mnuExit = nullptr;
    QAction *mnuCompare = nullptr, *mnuClearCompare = nullptr;
    QAction *mnuSaveSweep = nullptr, *mnuOpenSweep = nullptr;
    QAction *mnuNormal = nullptr, *mnuDiag = nullptr, *mnuIndex = nullptr, *mnuAbout = nullptr;
    QAction *mnuHamlibRig = nullptr; // Setup, Hamlib Rig...: the rig of the "Hamlib" path
    QAction *mnuAnalysis = nullptr;  // View, Analysis: checked while the window is open

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int menuBarHeight() const;
    // Brings a window that the stored figures put out of reach back onto a screen.
    void KeepOnScreen();
    void CreateControls();
    void CreateMenus();
    void ConnectHandlers();
    void ConnectChartHandlers();
    void ConnectCompareHandlers();
    void ConnectSessionHandlers();
    void ConnectMarkerSignals(GraphWidget *graph, SmithChartWidget *smith);
    void AddSessionPanels(AnalysisWindow &window);
    // What the charts draw over the sweep: m_layers' overlays from the list, its markers from
    // the sweep as it is now.
    void RebuildOverlayLayer();
    void RefreshMarkerLayer();
    void ApplySessionLayers(GraphWidget &graph, SmithChartWidget &smith, int parameterIndex);
    void HistoryChanged();
    void MarkersChanged();
    // The sweep just ended goes on record; a flip changes the record with the data; a reset,
    // new range or new sweep leaves it.
    void RecordSweep();
    void CurrentDataEdited();
    void CurrentDataLeft();
    void SaveSweepDialog(int id);
    void ExportAllCharts();
    // The View menu, and what the Analysis window hears of the sweep and the options.
    void ConnectAnalysisWindow();
    AnalysisWindow &EnsureAnalysisWindow();
    void RefreshAnalysis();
    void AnalysisRangeChanged();

    void ReadSettingsFile();
    void ApplySettings();
    StoredSettings CurrentSettings() const;
    // Says once that config.ini holds nothing to restore, and remembers the settings as started
    // so that closing does not write over the file unless the user changed one.
    void TellNoSettings();
    // The chart takes the room the window has beyond its mode's design size; the controls below
    // it keep their order and places, moved down with the chart's bottom edge.
    void LayOutControls();
    // How many pixels the chart area is taller and wider than designed.
    QSize ChartGrowth() const;
    // The outer height of a mode whose chart is grown by that many pixels.
    double ModeHeightTwips(bool setup, int chartGrowth) const;

    void Combo3_Click();
    void chkVersion_Click();
    void ShowReadouts();
    void ConnectEngine();

    void PushStationSettings();
    void MeterPortOpened(bool opened);
    void MeterReadingDone(const QByteArray &reply, bool accepted, const MeterValues &values,
                          qint64 heldMs);
    void SweepPointDone(int index, PointOutcome outcome, const MeterValues &values);
    void SweepFinished(const SweepResult &result);
    void EngineMessage(const QString &text);
    void RangeBoxChanged(QLineEdit *box, double &member);
    void OpenExportDialog(QWidget *chart);
    void UndoChartZooms();
    void mnuHamlibRig_Click();
    void ResetSmithImage();
    void SetSweepControlsEnabled(bool enabled);
    void SetText7Keyed(bool keyed);

public:
    void ShowMessage(const QString &text);

signals:
    // After every reading on an open port: the bytes read, whether they were taken, and how
    // long the reading held the meter (the 200 ms wait included).
    void meterReplyRead(const QByteArray &reply, bool accepted, qint64 elapsedMs);
    // A sweep has ended and the window shows its result.
    void sweepEnded(const tarvo::SweepResult &result);
    // The start-up sequence has finished, with the meter port open or not.
    void startedUp(bool meterPortOpen);

public:
    SweepClock &clock() const { return *m_env.clock; }

private:
    ShellEnvironment m_env;
    bool m_startedUp = false;
    bool m_sweepRunning = false;
    bool m_closing = false;
    SweepResult m_lastSweep;
    QString m_toldCutRange; // the last range the user heard was cut at 500 points
    std::unique_ptr<EngineThread> m_station;
    // The settings the last failed write meant to store; start-up reads them instead of the
    // stale file until a write succeeds, and the user hears of a failure once until then.
    std::optional<QByteArray> m_unsavedSettings;
    bool m_toldSettingsUnsaved = false;
    // Twips last set from the settings; kept exactly while the window stays where they put it.
    double m_outerHeightTwips = 0;
    double m_leftTwips = -1;
    double m_topTwips = -1;
    // Setup mode shows the settings rows under the readouts; Normal mode keeps them out of sight.
    bool m_setupMode = true;
    // The settings as started from a config.ini that held none; closing leaves that file alone
    // while nothing differs from them.
    std::optional<StoredSettings> m_settingsAsFound;
    bool m_toldNoSettings = false;
    ChartLayers m_layers;
    MarkerTableWidget *m_markerTable = nullptr;  // owned by the Analysis window
    SweepHistoryWidget *m_historyList = nullptr; // owned by the Analysis window
    // Last, so that it goes before the sweep it shows.
    std::unique_ptr<AnalysisWindow> m_analysis;
};

} // namespace tarvo
