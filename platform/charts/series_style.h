#pragma once

#include "platform/charts/chart_properties.h"

#include <QFont>
#include <QPen>
#include <QSizeF>

namespace tarvo {

// Pen of a series line for its line type and colour.
QPen SeriesPen(const SubsetStyle &style);
// Diameter in pixels of a series' point markers; 0 for point types without a marker.
double MarkerDiameter(const SubsetStyle &style, int pointSize);

// How much larger than at its design size (about 540 x 445 pixels) a chart of `size` sets its
// text: a chart given a larger screen grows its text gently, much less than its area, and a
// small one keeps text that can still be read.
double ChartTextScale(QSizeF size);

enum class ChartText { Title, AxisTitle, Label, Legend };
// Font of a chart text for the FontSize setting (0 large, 1 medium, 2 small), `scale` times
// its design size. The size is given in pixels, so that the text keeps its size against the
// rest of the chart on every device it is drawn on: screen, image, SVG, PDF and printer alike.
QFont ChartFont(const QString &family, int fontSize, ChartText role, bool bold = false,
                double scale = 1.0);
// `font` with its pixel size multiplied by `factor`.
QFont ScaledFont(QFont font, double factor);

} // namespace tarvo
