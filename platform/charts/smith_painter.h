#pragma once

#include "platform/charts/smith_layout.h"
#include "platform/charts/smith_overlay_painter.h"
#include "platform/charts/smith_properties.h"

#include <QList>
#include <QPointF>
#include <optional>

class QPainter;

namespace tarvo {

// Draws the whole Smith chart: frame, grid with its numbers, the SWR 2 circle, the
// annotations, the reference traces (their paths kept in `references`), the series, the marks,
// the title and the legend.
void PaintSmithChart(QPainter &painter, const SmithProperties &props, const SmithLayout &layout,
                     SmithReferencePaths &references);

// Pixel position of a point of a series, or nothing for a null or unplottable point.
std::optional<QPointF> SmithPointPosition(const SmithProperties &props, const SmithLayout &layout,
                                          int subset, int point);

} // namespace tarvo
