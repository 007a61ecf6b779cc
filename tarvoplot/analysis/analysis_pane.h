#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QWidget>

class QComboBox;
class QStackedLayout;

namespace tarvo {

class GraphWidget;
class SmithChartWidget;

// One chart of the Analysis window: its own Parameters list above a graph and a Smith chart,
// of which the parameter shows one. The charts read the data set for the pointer's readout;
// zoom is the charts' own (drag), the right button undoes it.
class AnalysisPane : public QWidget {
    Q_OBJECT
public:
    AnalysisPane(const SweepDataSet &data, int number, QWidget *parent = nullptr);

    int parameter() const { return m_parameter; }
    // Shows the chart of the parameter (an index of the Parameters list) and starts it
    // unzoomed: a zoom belongs to the values it was made on. The charts are not rebuilt here.
    void setParameter(int parameterIndex);
    bool showsSmith() const;

    GraphWidget *graph() const { return m_graph; }
    SmithChartWidget *smith() const { return m_smith; }
    QWidget *visibleChart() const;
    QComboBox *parameterList() const { return m_list; }

    void undoZoom();

signals:
    // The user picked another parameter in the pane's list.
    void parameterPicked(int parameterIndex);
    // The chart's own export action: the window opens the export dialog for it.
    void exportRequested(QWidget *chart);

private:
    const SweepDataSet &m_data;
    int m_parameter = -1;
    QComboBox *m_list;
    QStackedLayout *m_charts;
    GraphWidget *m_graph;
    SmithChartWidget *m_smith;
};

} // namespace tarvo
