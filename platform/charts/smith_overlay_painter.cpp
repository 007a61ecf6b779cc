#include "platform/charts/smith_overlay_painter.h"

#include "platform/charts/label_placer.h"
#include "platform/charts/series_style.h"
#include "platform/charts/smith_geometry.h"
#include "platform/charts/trace_reduction.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tarvo {

namespace {
constexpr double ReferenceWidth = 2;
} // namespace

const QPainterPath &SmithReferencePaths::path(size_t index, const ReferenceTrace &trace,
                                              const SmithLayout &layout) {
    if (entries_.size() <= index)
        entries_.resize(index + 1);
    Entry &e = entries_[index];
    if (e.transform == layout.toPixels && e.plotWidth == layout.plotRect.width() &&
        e.source == trace.Points)
        return e.path;
    e.source = trace.Points;
    e.transform = layout.toPixels;
    e.plotWidth = layout.plotRect.width();
    e.path = QPainterPath();
    // A long trace is drawn at most once per pixel it passes through.
    const bool reduce = trace.Points.size() > layout.plotRect.width();
    // A point with no place on the chart breaks the line, as a null point of a series does.
    QPolygonF run;
    auto endRun = [&] {
        if (run.size() > 1)
            e.path.addPolygon(reduce ? DropSamePixel(run) : run);
        run.clear();
    };
    for (const QPointF &z : trace.Points) {
        if (const auto g = ReflectionCoefficient(z.x(), z.y()))
            run << layout.map(*g);
        else
            endRun();
    }
    endRun();
    return e.path;
}

void PaintSmithReferences(QPainter &p, const SmithProperties &props, const SmithLayout &layout,
                          SmithReferencePaths &paths) {
    p.setBrush(Qt::NoBrush);
    for (size_t i = 0; i < props.References.size(); ++i) {
        const ReferenceTrace &trace = props.References[i];
        // Bevelled joins: a round one costs a curve at each of thousands of corners.
        p.setPen(QPen(trace.Color, ReferenceWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        p.drawPath(paths.path(i, trace, layout));
    }
}

void PaintSmithMarks(QPainter &p, const SmithProperties &props, const SmithLayout &layout,
                     const SmithLabels &labels) {
    p.setBrush(Qt::NoBrush);
    for (const ChartMark &mark : props.Marks) {
        if (const auto g = ReflectionCoefficient(mark.X, mark.Y)) {
            p.setPen(QPen(MarkColor(mark.Kind), 2));
            p.drawEllipse(layout.map(*g), SmithMarkRingRadius, SmithMarkRingRadius);
        }
    }
    p.setFont(labels.markFont);
    for (const ChartLabel &label : labels.marks) {
        p.setPen(QPen(label.color, 1));
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRect(label.box);
        p.setPen(LegibleOn(label.color.darker(130)));
        p.drawText(label.box, Qt::AlignCenter, label.text);
    }
}

std::vector<SubsetStyle> SmithReferenceLegend(const SmithProperties &props) {
    std::vector<SubsetStyle> entries;
    for (const ReferenceTrace &trace : props.References) {
        if (trace.Label.isEmpty())
            continue;
        SubsetStyle style;
        style.Label = trace.Label;
        style.Color = trace.Color;
        style.LineType = PELT_MEDIUM_THIN_SOLID;
        style.PointType = 0; // a line only: the reference has no clickable points
        entries.push_back(style);
    }
    return entries;
}

} // namespace tarvo
