#pragma once

#include "tarvoplot/sweep/sweep_data_set.h"

#include <QColor>

namespace tarvo {

class SmithChartWidget;

// The colour of the sweep's path on the Smith chart.
QColor SmithSweepColor();

// Rebuilds the Smith chart: every point of the data set normalised to 50 ohms, the start and
// stop frequency labels beside the first and last point, and the chart's appearance.
void ConfigureSmithChart(SmithChartWidget &PepsoLite1, const SweepDataSet &data);

} // namespace tarvo
