/*
 * Builds a pane with a parameter list above two charts stacked in one place, a graph and a Smith
 * chart. m_parameter decides which chart shows: setParameter() changes it, for a pick in the list
 * as for a call from code, and showsSmith() and visibleChart() follow it. The charts' export
 * requests are passed on as the pane's own signal, with the chart concerned.
 */
#include "tarvoplot/analysis/analysis_pane.h"

#include "platform/charts/chart_codes.h"
#include "platform/charts/graph_widget.h"
#include "platform/charts/smith_chart_widget.h"
#include "tarvoplot/charts/graph_model.h"
#include "tarvoplot/charts/parameter_list.h"
#include "tarvoplot/charts/readout_model.h"

#include <QComboBox>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tarvo {

namespace {
// Below this a chart's axis labels and the Smith chart's circle labels crowd each other out.
constexpr QSize ChartMinimumSize(280, 210);
} // namespace

AnalysisPane::AnalysisPane(const SweepDataSet &data, int number, QWidget *parent)
    : QWidget(parent), m_data(data), m_list(new QComboBox), m_charts(new QStackedLayout),
      m_graph(new GraphWidget), m_smith(new SmithChartWidget) {
    setObjectName(QStringLiteral("analysisPane%1").arg(number));
    m_list->setObjectName(QStringLiteral("analysisParameter%1").arg(number));
    m_list->addItems(ParameterNames());
    m_list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_graph->setMinimumSize(ChartMinimumSize);
    m_smith->setMinimumSize(ChartMinimumSize);

    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Chart %1").arg(number));
    caption->setBuddy(m_list);
    heading->addWidget(caption);
    heading->addWidget(m_list);
    heading->addStretch();

    // Widgets made without a parent become children of the pane once their layouts are added to
    // its column.
    m_charts->addWidget(m_graph);
    m_charts->addWidget(m_smith);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addLayout(heading);
    column->addLayout(m_charts, 1);

    // Qt emits activated only for the user's picks, so setCurrentIndex() in setParameter() does
    // not lead back here. It also comes when the current entry is picked again; without the test
    // that would lose the zoom.
    connect(m_list, &QComboBox::activated, this, [this](int index) {
        if (index == m_parameter)
            return;
        setParameter(index);
        emit parameterPicked(index);
    });

    // The readout of the point under the pointer, as on the main window's charts.
    m_graph->setReadoutSource([this](int, int point) { return PointReadoutText(m_data, point); });
    // Only subset 0 gives a readout here, while the graph's source above ignores the subset.
    m_smith->setReadoutSource([this](int subset, int point) {
        return subset == 0 ? PointReadoutText(m_data, point) : QString();
    });
    connect(m_graph, &GraphWidget::mouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            m_graph->setPEactions(UNDO_ZOOM);
    });
    connect(m_smith, &SmithChartWidget::mouseDown, this, [this](Qt::MouseButton button) {
        if (button == Qt::RightButton)
            m_smith->setPEactions(UNDO_ZOOM);
    });
    connect(m_graph, &GraphWidget::exportRequested, this,
            [this] { emit exportRequested(m_graph); });
    connect(m_smith, &SmithChartWidget::exportRequested, this,
            [this] { emit exportRequested(m_smith); });
}

void AnalysisPane::setParameter(int parameterIndex) {
    // Set first, because showsSmith() reads it below. No signal is emitted, so a caller does not
    // hear its own change back.
    m_parameter = parameterIndex;
    m_list->setCurrentIndex(parameterIndex);
    undoZoom();
    // The cast gives both branches of the conditional a common type.
    m_charts->setCurrentWidget(showsSmith() ? static_cast<QWidget *>(m_smith) : m_graph);
}

bool AnalysisPane::showsSmith() const {
    return m_parameter == SmithParameterIndex;
}

QWidget *AnalysisPane::visibleChart() const {
    return showsSmith() ? static_cast<QWidget *>(m_smith) : m_graph;
}

void AnalysisPane::undoZoom() {
    // Both charts are reset, the hidden one too, so a later switch does not bring back an old
    // zoom.
    m_graph->setPEactions(UNDO_ZOOM);
    m_smith->setPEactions(UNDO_ZOOM);
}

} // namespace tarvo
