#include "platform/charts/smith_overlay_painter.h"

#include "platform/charts/label_placer.h"
#include "platform/charts/series_style.h"
#include "platform/charts/smith_geometry.h"
#include "platform/charts/trace_reduction.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tarvo {

namespace {
// One pixel, drawn crisp: a wider line goes through the stroker, which cost a grid of four
// charts with three earlier sweeps some 1.5 ms on every redraw.
constexpr double ReferenceWidth = 1;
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
    // Crisp single pixels in the trace's own colour: a smoothed hairline of a pale colour
    // fades into the grid.
    const bool smooth = p.testRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (size_t i = 0; i < props.References.size(); ++i) {
        const ReferenceTrace &trace = props.References[i];
        // Bevelled joins: a round one costs a curve at each of thousands of corners.
        p.setPen(QPen(trace.Color, ReferenceWidth, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        p.drawPath(paths.path(i, trace, layout));
    }
    p.setRenderHint(QPainter::Antialiasing, smooth);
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

std::optional<QPointF> SmithUserMarkerPosition(const UserMarker &marker,
                                               const SmithLayout &layout) {
    const auto g = ReflectionCoefficient(marker.SmithR, marker.SmithX);
    if (!g)
        return std::nullopt;
    const QPointF at = layout.map(*g);
    if (!layout.plotRect.contains(at))
        return std::nullopt;
    return at;
}

void PaintSmithUserMarkers(QPainter &p, const SmithProperties &props, const SmithLayout &layout,
                           const QFont &font) {
    const QFontMetricsF fm(font);
    p.setFont(font);
    for (const UserMarker &m : props.UserMarkers) {
        const auto at = SmithUserMarkerPosition(m, layout);
        if (!at)
            continue;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(m.Color, MarkerPenWidth(m)));
        p.drawEllipse(*at, SmithMarkRingRadius, SmithMarkRingRadius);
        // The number above and to the right of the ring, or to the left near the plot's edge.
        const QString text = QString::number(m.Id);
        const QSizeF size(fm.horizontalAdvance(text) + 4, fm.height());
        const double gap = SmithMarkRingRadius * 0.7;
        QRectF box(QPointF(at->x() + gap, at->y() - gap - size.height()), size);
        if (box.right() > layout.plotRect.right())
            box.moveRight(at->x() - gap);
        if (box.top() < layout.plotRect.top())
            box.moveTop(at->y() + gap);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRect(box);
        p.setPen(LegibleOn(m.Color));
        p.drawText(box, Qt::AlignCenter, text);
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

namespace {

// How far a box lies from a point: 0 when the point is inside it.
double distanceToBox(const QRectF &box, QPointF p) {
    const double dx = std::max({box.left() - p.x(), 0.0, p.x() - box.right()});
    const double dy = std::max({box.top() - p.y(), 0.0, p.y() - box.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

SmithLegendBox PlaceSmithReferenceLegend(const SmithProperties &props, const SmithLayout &layout,
                                         const QFont &font, double bottomLineHalfWidth) {
    SmithLegendBox legend;
    const std::vector<SubsetStyle> entries = SmithReferenceLegend(props);
    if (entries.empty())
        return legend;
    const double k = layout.textScale;
    const QFontMetricsF fm(font);
    const double rowHeight = fm.height() + 2 * k, pad = 4 * k, sample = 22 * k, gap = 4 * k;
    // Between the title and the frame's bottom, which the series' legend line shares.
    const QRectF area(layout.legendRect.left(), layout.titleRect.bottom(),
                      layout.legendRect.width(),
                      std::max(0.0, layout.legendRect.bottom() - layout.titleRect.bottom()));

    const double widest = area.width() / 2 - bottomLineHalfWidth - 6 * k;
    const double labelRoom =
        std::max(fm.averageCharWidth() * 10, std::min(widest, 220 * k) - 2 * pad - sample - gap);
    double labelWidth = 0;
    for (const SubsetStyle &e : entries)
        labelWidth = std::max(labelWidth, std::min(labelRoom, fm.horizontalAdvance(e.Label)));
    const int fit = std::max(1, int((area.height() - 2 * pad) / rowHeight));
    int shown = int(entries.size());
    if (shown > fit) {
        shown = std::max(0, fit - 1);
        legend.more = QStringLiteral("+%1 more").arg(int(entries.size()) - shown);
        labelWidth = std::max(labelWidth, std::min(labelRoom, fm.horizontalAdvance(legend.more)));
    }
    const int rows = shown + (legend.more.isEmpty() ? 0 : 1);
    auto boxSize = [&](double label) {
        return QSizeF(2 * pad + sample + gap + label + 2, 2 * pad + rows * rowHeight);
    };
    auto inCorner = [&](int corner, QSizeF size) {
        const double left = corner % 2 == 0 ? area.left() : area.right() - size.width();
        const double top = corner < 2 ? area.bottom() - size.height() : area.top();
        return QRectF(QPointF(left, top), size);
    };

    // The corner that keeps the most of the names clear of the circle; in a corner too small
    // for that, the one least in its way.
    const QPointF centre = layout.map(QPointF(0, 0));
    auto clearance = [&](const QRectF &box) {
        return distanceToBox(box, centre) - layout.outerRadius;
    };
    // Names shorter than this no longer tell the traces apart: rather over the rim than that.
    const double shortest = std::min(labelWidth, fm.averageCharWidth() * 10);
    double bestLabel = -1;
    for (int corner = 0; corner < 4; ++corner) {
        for (double label = labelWidth; label > bestLabel; label -= 4 * k) {
            label = std::max(label, shortest);
            if (clearance(inCorner(corner, boxSize(label))) >= 0) {
                bestLabel = label;
                legend.box = inCorner(corner, boxSize(label));
                break;
            }
            if (label <= shortest)
                break;
        }
    }
    if (bestLabel < 0) {
        double least = -std::numeric_limits<double>::infinity();
        for (int corner = 0; corner < 4; ++corner) {
            const QRectF box = inCorner(corner, boxSize(shortest));
            if (clearance(box) > least + 0.5) {
                least = clearance(box);
                legend.box = box;
            }
        }
        bestLabel = shortest;
    }
    labelWidth = bestLabel;

    double y = legend.box.top() + pad;
    const double sampleLeft = legend.box.left() + pad;
    const double textLeft = sampleLeft + sample + gap;
    // Shortened in the middle, so that a name's start and its end (often a time) both stay;
    // but names that differ only in the middle ("dipole-before-trim", "dipole-after-trim")
    // must not come out alike, so then they keep their starts instead.
    auto shortened = [&](Qt::TextElideMode mode) {
        QStringList labels;
        for (int i = 0; i < shown; ++i)
            labels << fm.elidedText(entries[size_t(i)].Label, mode, labelWidth + 1);
        return labels;
    };
    QStringList labels = shortened(Qt::ElideMiddle);
    if (QSet<QString>(labels.begin(), labels.end()).size() < labels.size())
        labels = shortened(Qt::ElideRight);
    for (int i = 0; i < shown; ++i, y += rowHeight) {
        SubsetStyle entry = entries[size_t(i)];
        entry.Label = labels[i];
        const double middle = std::floor(y + rowHeight / 2) + 0.5; // sample lines crisp
        legend.rows.push_back({entry, QLineF(sampleLeft, middle, sampleLeft + sample, middle),
                               QRectF(textLeft, y, labelWidth + 2, rowHeight)});
    }
    if (!legend.more.isEmpty())
        legend.moreText = QRectF(textLeft, y, labelWidth + 2, rowHeight);
    return legend;
}

void PaintSmithReferenceLegend(QPainter &p, const SmithProperties &props,
                               const SmithLegendBox &legend, const QFont &font) {
    if (legend.box.isEmpty())
        return;
    // A wash in the chart's own colour: unseen on the desk, readable where the box must
    // reach over the circle.
    QColor wash = props.DeskColor;
    wash.setAlpha(225);
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawRect(legend.box);
    p.setBrush(Qt::NoBrush);
    p.setFont(font);
    for (const SmithLegendRow &row : legend.rows) {
        p.setPen(SeriesPen(row.style));
        p.drawLine(row.sample);
        p.setPen(props.TextColor);
        p.drawText(row.text, Qt::AlignVCenter | Qt::AlignLeft, row.style.Label);
    }
    if (!legend.more.isEmpty()) {
        p.setPen(props.TextColor);
        p.drawText(legend.moreText, Qt::AlignVCenter | Qt::AlignLeft, legend.more);
    }
}

} // namespace tarvo
