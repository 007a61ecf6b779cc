#pragma once

#include "platform/charts/smith_labels.h"
#include "platform/charts/smith_layout.h"
#include "platform/charts/smith_properties.h"

#include <vector>

class QPainter;

namespace tarvo {

// The reference traces, drawn under the sweep's own path.
void PaintSmithReferences(QPainter &painter, const SmithProperties &props,
                          const SmithLayout &layout);
// The marks of a finished sweep: a ring on the marked point and its label where `labels` put it.
void PaintSmithMarks(QPainter &painter, const SmithProperties &props, const SmithLayout &layout,
                     const SmithLabels &labels);
// Legend entries of the reference traces: their names beside a sample of their line.
std::vector<SubsetStyle> SmithReferenceLegend(const SmithProperties &props);

} // namespace tarvo
