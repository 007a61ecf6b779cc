// The chart views of the main window: which chart shows and how it is rebuilt.
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "tarvoplot/shell/frm_main.h"

#include <QComboBox>

namespace tarvo {

namespace {
constexpr int SmithIndex = 5;
}

void frmMain::ShowChartOfParameter() {
    if (Combo2->currentIndex() != SmithIndex) {
        PesgoLite1->show();
        PepsoLite1->hide();
        ConfigureGraph();
    } else {
        PesgoLite1->hide();
        PepsoLite1->show();
        ConfigureSmithChart();
    }
}

void frmMain::LoadGraphData() {}

void frmMain::ConfigureGraph() {}

void frmMain::ConfigureSmithChart() {}

void frmMain::ConnectChartHandlers() {}

void frmMain::ResetSmithImage() {}

} // namespace tarvo
