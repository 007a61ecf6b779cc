#pragma once

#include "platform/charts/chart_properties.h"

#include <QFont>
#include <QPen>

namespace tarvo {

// Pen of a series line for its line type and colour.
QPen SeriesPen(const SubsetStyle &style);
// Diameter in pixels of a series' point markers; 0 for point types without a marker.
double MarkerDiameter(const SubsetStyle &style, int pointSize);

enum class ChartText { Title, AxisTitle, Label, Legend };
// Font of a chart text for the FontSize setting (0 large, 1 medium, 2 small).
QFont ChartFont(const QString &family, int fontSize, ChartText role, bool bold = false);

} // namespace tarvo
