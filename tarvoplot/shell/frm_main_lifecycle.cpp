// Construction, start-up, the two window modes, the Help menu and closing.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "platform/ui/message_box.h"
#include "tarvoplot/analysis/analysis_window.h"
#include "tarvoplot/shell/frm_main.h"
#include "tarvoplot/shell/twips.h"
#include "tarvoplot/shell/window_placement.h"

#include "tarvoplot/sweep/engine_thread.h"
#include "tarvoplot/sweep/sweep_clock.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tarvo {

namespace {
// The stored heights are outer heights of the original window: title bar, borders and menu bar
// included. A fixed allowance for those keeps the visible client area as designed (Normal mode
// ends just below the Stop button) whatever decorations the window manager adds here.
constexpr double NominalFrameTwips = 810;

const QString HelpText =
    QStringLiteral(" For help, check the Software section of the appropriate manual at "
                   "https://www.tarvo-instruments.example/manuals");
const QString AboutText =
    QStringLiteral("                       Tarvo Plot version 1.0.1\r\n"
                   "Antenna plots from the Tarvo vector wattmeter, for Linux");
} // namespace

frmMain::frmMain(ShellEnvironment environment, QWidget *parent)
    : QMainWindow(parent), m_env(std::move(environment)) {
    setObjectName(QStringLiteral("frmMain"));
    if (!m_env.clock)
        m_env.clock = std::make_shared<WallClock>();
    CreateControls();
    CreateMenus();
    m_station = std::make_unique<EngineThread>(m_env.configDir, m_env.clock);

    ConnectHandlers();
    ConnectEngine();
    ConnectSessionHandlers();
    ConnectAnalysisWindow(); // after the window's own handlers: it shows what they did

    // The user may make the window larger; the chart takes the room. Below the design size the
    // window keeps Normal mode's rows whole.
    setMinimumSize(TwipsToPixels(DesignClientWidthTwips),
                   menuBarHeight() + TwipsToPixels(NormalHeightTwips - NominalFrameTwips));
    resize(TwipsToPixels(DesignClientWidthTwips),
           menuBarHeight() + TwipsToPixels(DesignClientHeightTwips));
    LayOutControls();
    // The poll runs from creation; it does nothing until the meter port opens.
    PushStationSettings();
    m_station->post([](SweepEngine &e) { e.Timer1->start(); });
}

// The engine's thread ends first: a sweep still running stops, unkeyed, before the window goes.
frmMain::~frmMain() {
    m_station.reset();
}

QString frmMain::configFilePath() const {
    return QDir(m_env.configDir).filePath(QStringLiteral("config.ini"));
}

void frmMain::ShowMessage(const QString &text) {
    tarvo::ShowMessage(this, ProgramTitle, text);
}

void frmMain::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!m_startedUp) {
        m_startedUp = true;
        // After the window has been placed, so the stored position wins over the system's.
        QMetaObject::invokeMethod(this, &frmMain::StartUp, Qt::QueuedConnection);
    }
}

void frmMain::StartUp() {
    RestoreSettings();

    Sweep.SetRange(DefaultStartMHz, DefaultStopMHz, DefaultStepMHz);

    ShowChartOfParameter();

    // The rest follows when the engine has tried the port (MeterPortOpened).
    OpenMeterPort();
}

int frmMain::menuBarHeight() const {
    return menuBar()->sizeHint().height();
}

double frmMain::outerHeightTwips() const {
    const double twips = PixelsToTwips(height() - menuBarHeight()) + NominalFrameTwips;
    // Keep the exact figure that was set while the window has not been resized since.
    if (m_outerHeightTwips > 0 &&
        TwipsToPixels(m_outerHeightTwips - NominalFrameTwips) == height() - menuBarHeight())
        return m_outerHeightTwips;
    return twips;
}

void frmMain::setOuterHeightTwips(double twips) {
    const int client = std::max(0, TwipsToPixels(twips - NominalFrameTwips));
    resize(width(), std::max(minimumHeight(), menuBarHeight() + client));
    m_outerHeightTwips = twips;
    LayOutControls();
}

// Setup mode grows from the designed client area, which is a few pixels taller than its own
// height shows; Normal mode from its height.
QSize frmMain::ChartGrowth() const {
    const int designClientHeight = m_setupMode
                                       ? TwipsToPixels(DesignClientHeightTwips)
                                       : TwipsToPixels(NormalHeightTwips - NominalFrameTwips);
    return QSize(std::max(0, width() - TwipsToPixels(DesignClientWidthTwips)),
                 std::max(0, height() - menuBarHeight() - designClientHeight));
}

double frmMain::ModeHeightTwips(bool setup, int chartGrowth) const {
    if (!setup)
        return NormalHeightTwips + PixelsToTwips(chartGrowth);
    return chartGrowth > 0
               ? DesignClientHeightTwips + NominalFrameTwips + PixelsToTwips(chartGrowth)
               : SetupHeightTwips;
}

void frmMain::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    LayOutControls();
}

void frmMain::KeepOnScreen() {
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    QList<QRect> available;
    available << QGuiApplication::primaryScreen()->availableGeometry();
    for (const QScreen *screen : screens)
        if (screen != QGuiApplication::primaryScreen())
            available << screen->availableGeometry();

    const int frameExtra = frameGeometry().height() - height();
    const int tallestOwn =
        frameExtra + menuBarHeight() + TwipsToPixels(SetupHeightTwips - NominalFrameTwips);
    const QRect frame(pos(), QSize(frameGeometry().width(), frameGeometry().height()));
    const QRect placed =
        PlaceOnScreens(frame, available, tallestOwn,
                       frameGeometry().width() - width() + TwipsToPixels(DesignClientWidthTwips));
    if (placed.width() != frame.width())
        resize(placed.width() - (frameGeometry().width() - width()), height());
    if (placed.height() != frame.height())
        setOuterHeightTwips(PixelsToTwips(placed.height() - frameExtra - menuBarHeight()) +
                            NominalFrameTwips);
    if (placed.topLeft() != frame.topLeft()) {
        move(placed.topLeft());
        m_leftTwips = PixelsToTwips(placed.left());
        m_topTwips = PixelsToTwips(placed.top());
    }
}

// Each mode sets its own height, and a chart the user made larger stays as large.
void frmMain::mnuNormal_Click() {
    const int grown = ChartGrowth().height();
    m_setupMode = false;
    setOuterHeightTwips(ModeHeightTwips(false, grown));
    const bool wasChecked = mnuNormal->isChecked();
    mnuNormal->setChecked(!wasChecked);
    mnuDiag->setChecked(wasChecked);
}

void frmMain::mnuDiag_Click() {
    const int grown = ChartGrowth().height();
    m_setupMode = true;
    setOuterHeightTwips(ModeHeightTwips(true, grown));
    const bool wasChecked = mnuDiag->isChecked();
    mnuDiag->setChecked(!wasChecked);
    mnuNormal->setChecked(wasChecked);
}

void frmMain::mnuIndex_Click() {
    ShowMessage(HelpText);
}

void frmMain::mnuAbout_Click() {
    ShowMessage(AboutText);
}

void frmMain::closeEvent(QCloseEvent *event) {
    // A running sweep stops at once: the point in progress ends unkeyed and nothing more is
    // keyed. The engine's thread finishes that (every call bounded) before the program ends.
    m_closing = true;
    engine().requestStop();
    SaveSettings();
    if (m_analysis)
        m_analysis->closeForExit();
    event->accept();
}

void frmMain::ConnectHandlers() {
    // Qt flips a checkable action before telling us; the handlers decide the marks themselves.
    connect(mnuNormal, &QAction::triggered, this, [this](bool checked) {
        mnuNormal->setChecked(!checked);
        mnuNormal_Click();
    });
    connect(mnuDiag, &QAction::triggered, this, [this](bool checked) {
        mnuDiag->setChecked(!checked);
        mnuDiag_Click();
    });
    connect(mnuIndex, &QAction::triggered, this, &frmMain::mnuIndex_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);
    connect(mnuHamlibRig, &QAction::triggered, this, &frmMain::mnuHamlibRig_Click);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);

    connect(Combo3, &QComboBox::activated, this, &frmMain::Combo3_Click);
    connect(chkVersion, &QCheckBox::clicked, this, &frmMain::chkVersion_Click);
    connect(cmdRun, &QPushButton::clicked, this, &frmMain::cmdRun_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmMain::cmdStop_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmMain::cmdReset_Click);
    for (QComboBox *box : {Combo5, Combo6, Combo7, Combo8})
        connect(box, &QComboBox::activated, this, &frmMain::SaveSettings);
    ConnectChartHandlers();
}

} // namespace tarvo
