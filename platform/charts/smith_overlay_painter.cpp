#include "platform/charts/smith_overlay_painter.h"

#include "platform/charts/series_style.h"
#include "platform/charts/smith_geometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tarvo {

namespace {
constexpr double RingRadius = 7;
constexpr double ReferenceWidth = 2;
} // namespace

void PaintSmithReferences(QPainter &p, const SmithProperties &props, const SmithLayout &layout) {
    for (const ReferenceTrace &trace : props.References) {
        // A point with no place on the chart breaks the line, as a null point of a series does.
        QPainterPath path;
        bool joined = false;
        for (const QPointF &z : trace.Points) {
            const auto g = ReflectionCoefficient(z.x(), z.y());
            if (!g) {
                joined = false;
                continue;
            }
            const QPointF at = layout.map(*g);
            if (joined)
                path.lineTo(at);
            else
                path.moveTo(at);
            joined = true;
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(trace.Color, ReferenceWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
}

void PaintSmithMarks(QPainter &p, const SmithProperties &props, const SmithLayout &layout) {
    const QFont font = ChartFont(props.MainTitleFont, props.FontSize, ChartText::Label);
    const QFontMetricsF fm(font);
    p.setFont(font);
    for (const ChartMark &mark : props.Marks) {
        const auto g = ReflectionCoefficient(mark.X, mark.Y);
        if (!g)
            continue;
        const QPointF at = layout.map(*g);
        const QColor color = MarkColor(mark.Kind);
        p.setPen(QPen(color, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, RingRadius, RingRadius);
        if (mark.Text.isEmpty())
            continue;
        // Beside the ring, on the side towards the chart's centre line so it stays inside.
        const QSizeF size(fm.horizontalAdvance(mark.Text) + 8, fm.height() + 2);
        const QPointF centre = layout.map(QPointF(0, 0));
        const double dx = at.x() <= centre.x() ? RingRadius + 3 : -RingRadius - 3 - size.width();
        const double dy = g->y() >= 0 ? RingRadius : -RingRadius - size.height();
        const QRectF box(at + QPointF(dx, dy), size);
        p.setPen(QPen(color, 1));
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawRect(box);
        p.setPen(color.darker(130));
        p.drawText(box, Qt::AlignCenter, mark.Text);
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
