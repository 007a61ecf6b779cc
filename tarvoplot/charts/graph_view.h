#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QColor>

namespace tarvo {

class GraphWidget;

// The colour of the graph's first (0) and second (1) series: dark blue and dark red.
QColor GraphSeriesColor(int series);

// Hands the graph the series count, the point count and every X and Y value of the parameter
// (the Parameters list index). "Smith" and unknown indexes set the counts only.
void LoadGraphData(GraphWidget &PesgoLite1, const SweepDataSet &data, int parameterIndex);

// Rebuilds the whole graph of the parameter: its data, titles, axis labels, series styles,
// Y scale, plotting method (spline wins over best fit) and appearance.
void ConfigureGraph(GraphWidget &PesgoLite1, const SweepDataSet &data, int parameterIndex,
                    bool spline, bool bestFit);

} // namespace tarvo
