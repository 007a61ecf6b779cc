#pragma once

#include "platform/charts/smith_properties.h"
#include "platform/charts/zoom_window.h"

#include <QRectF>
#include <QSize>
#include <QTransform>

namespace tarvo {

// Where the parts of the Smith chart go in a widget of a given size, and the mapping from the
// reflection-coefficient plane to pixels (the unit circle fills the plot square at full view).
struct SmithLayout {
    QRectF frame; // the whole chart
    QRectF titleRect;
    QRectF legendRect;
    QRectF plotRect; // a square; the grid, the path and the annotations are clipped to it
    QTransform toPixels;
    double outerRadius = 0; // of the chart circle with its rim numbers, in pixels, zoom included
    double textScale = 1;   // of every text, for the widget's size (ChartTextScale)

    QPointF map(QPointF gamma) const { return toPixels.map(gamma); }
    // Radius of the unit circle in pixels, zoom included.
    double unitRadius() const { return toPixels.m11(); }
};

SmithLayout LayoutSmithChart(QSize size, const SmithProperties &props, const ZoomWindow &zoom);

} // namespace tarvo
