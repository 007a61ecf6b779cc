#pragma once

#include "platform/charts/smith_labels.h"
#include "platform/charts/smith_layout.h"
#include "platform/charts/smith_properties.h"

#include <QPainterPath>
#include <QTransform>
#include <vector>

class QPainter;

namespace tarvo {

// The reference traces' paths in pixels, kept from one paint to the next and worked out again
// only when a trace or the chart's mapping changes: a saved sweep of a hundred thousand points
// is drawn after every measured point.
class SmithReferencePaths {
public:
    const QPainterPath &path(size_t index, const ReferenceTrace &trace, const SmithLayout &layout);

private:
    struct Entry {
        QList<QPointF> source;
        QTransform transform;
        double plotWidth = -1;
        QPainterPath path;
    };
    std::vector<Entry> entries_;
};

// The reference traces, drawn under the sweep's own path.
void PaintSmithReferences(QPainter &painter, const SmithProperties &props,
                          const SmithLayout &layout, SmithReferencePaths &paths);
// The marks of a finished sweep: a ring on the marked point and its label where `labels` put it.
void PaintSmithMarks(QPainter &painter, const SmithProperties &props, const SmithLayout &layout,
                     const SmithLabels &labels);
// Legend entries of the reference traces: their names beside a sample of their line.
std::vector<SubsetStyle> SmithReferenceLegend(const SmithProperties &props);

} // namespace tarvo
