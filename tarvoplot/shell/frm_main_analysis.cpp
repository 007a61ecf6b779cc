// The Analysis window seen from the main window: View, Analysis opens and closes it, and every
// change to the sweep or to how it is drawn reaches it after the main chart has been redrawn.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "tarvoplot/analysis/analysis_settings.h"
#include "tarvoplot/analysis/analysis_window.h"
#include "tarvoplot/charts/sweep_picture.h"
#include "tarvoplot/shell/frm_main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace tarvo {

AnalysisWindow &frmMain::EnsureAnalysisWindow() {
    if (m_analysis)
        return *m_analysis;
    m_analysis = std::make_unique<AnalysisWindow>(Sweep, AnalysisSettingsPath(configDir()));
    // The same marks, earlier sweeps and markers as the main chart.
    m_analysis->setOverlayApplier(
        [this](GraphWidget &graph, SmithChartWidget &smith, int parameterIndex) {
            ApplySessionLayers(graph, smith, parameterIndex);
        });
    AddSessionPanels(*m_analysis);
    connect(m_analysis.get(), &AnalysisWindow::closed, this,
            [this] { mnuAnalysis->setChecked(false); });
    m_analysis->placeBeside(*this);
    return *m_analysis;
}

void frmMain::ShowAnalysisWindow(bool show) {
    mnuAnalysis->setChecked(show);
    if (!show) {
        if (m_analysis)
            m_analysis->close();
        return;
    }
    AnalysisWindow &window = EnsureAnalysisWindow();
    window.setPlotOptions(ChkSpline->isChecked(), ChkBestFit->isChecked());
    window.show();
    window.raise();
    window.activateWindow();
}

void frmMain::RefreshAnalysis() {
    if (m_analysis)
        m_analysis->refresh();
}

void frmMain::AnalysisRangeChanged() {
    if (!m_analysis)
        return;
    m_analysis->undoZooms(); // the zoomed frequencies need not lie in the new range
    m_analysis->refresh();
}

void frmMain::ConnectAnalysisWindow() {
    auto *view = new QMenu(QStringLiteral("&View"), menuBar());
    view->setObjectName(QStringLiteral("mnuView"));
    mnuAnalysis = view->addAction(QStringLiteral("&Analysis"));
    mnuAnalysis->setObjectName(QStringLiteral("mnuAnalysis"));
    mnuAnalysis->setCheckable(true);
    const QMenu *help = menuBar()->findChild<QMenu *>(QStringLiteral("mnuHelp"));
    menuBar()->insertMenu(help ? help->menuAction() : nullptr, view);
    connect(mnuAnalysis, &QAction::triggered, this, &frmMain::ShowAnalysisWindow);

    // A window left open at the last exit opens again once start-up is done; the main window
    // keeps the keyboard.
    connect(this, &frmMain::startedUp, this, [this] {
        if (m_analysis || !LoadAnalysisSettings(AnalysisSettingsPath(configDir())).open)
            return;
        ShowAnalysisWindow(true);
        activateWindow();
    });

    connect(&engine(), &SweepEngine::pointDone, this,
            [this](int index, PointOutcome, const MeterValues &) {
                if (m_analysis)
                    m_analysis->pointAdded(index);
            });
    connect(this, &frmMain::sweepEnded, this, &frmMain::RefreshAnalysis);
    for (QPushButton *button : {cmdRun, cmdReset})
        connect(button, &QPushButton::clicked, this, &frmMain::RefreshAnalysis);
    for (QLineEdit *box : {Text2, Text3})
        connect(box, &QLineEdit::textChanged, this, &frmMain::AnalysisRangeChanged);
    connect(Combo1, &QComboBox::activated, this, &frmMain::AnalysisRangeChanged);
    // A click on a point flips its sign on the main chart.
    connect(PesgoLite1, &GraphWidget::dataHotSpot, this, &frmMain::RefreshAnalysis);
    connect(PepsoLite1, &SmithChartWidget::dataHotSpot, this, &frmMain::RefreshAnalysis);
    for (QAction *action : {mnuCompare, mnuClearCompare})
        connect(action, &QAction::triggered, this, &frmMain::RefreshAnalysis);
    for (QCheckBox *box : {ChkSpline, ChkBestFit})
        connect(box, &QCheckBox::clicked, this, [this] {
            if (m_analysis)
                m_analysis->setPlotOptions(ChkSpline->isChecked(), ChkBestFit->isChecked());
        });
}

} // namespace tarvo
