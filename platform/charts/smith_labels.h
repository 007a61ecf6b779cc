#pragma once

#include "platform/charts/smith_layout.h"
#include "platform/charts/smith_properties.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <vector>

namespace tarvo {

// A text of the Smith chart and the box it is drawn centred in.
struct ChartLabel {
    QRectF box;
    QString text;
    QColor color;
};

// Every text on the Smith chart's plot and where it goes. The grid's numbers sit where the
// grid puts them; the annotations, then the marks' labels, are each placed clear of the
// numbers and of the labels placed before them, inside the plot.
struct SmithLabels {
    QFont numberFont;
    QFont annotationFont;
    QFont markFont;
    std::vector<ChartLabel> numbers;
    ChartLabel swr2; // the SWR 2 circle's name
    std::vector<ChartLabel> annotations;
    std::vector<ChartLabel> marks; // one per mark with a text, in the marks' order
};

SmithLabels PlaceSmithLabels(const SmithProperties &props, const SmithLayout &layout);

// Radius in pixels of the ring around a marked point.
inline constexpr double SmithMarkRingRadius = 7;

} // namespace tarvo
